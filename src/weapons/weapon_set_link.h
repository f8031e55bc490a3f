// How the character motor reaches the weapon set: a component on the character that forwards
// the motor's weapon calls to the PlayerWeaponManager beside it.
#pragma once

namespace bf {

class Component;
class GameObject;

// Adds the forwarding component to the character.
Component* AddWeaponSetLink(GameObject& character);

}  // namespace bf
