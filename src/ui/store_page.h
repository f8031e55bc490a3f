// The game's page in the platform's store (the catalog's link for the running platform), which
// the update and rate prompts open, and the small card those prompts are drawn on.
#pragma once

#include <string>
#include <vector>

namespace bf {

class GameObject;
class Transform;

// Empty when the catalog names none for this platform.
std::string StorePageUrl();
// Opens it when there is one; false otherwise.
bool OpenStorePage();
// A centred card with a message and a row of buttons (named `buttons`, showing `labels`), hidden,
// on a canvas of its own above the menu.
GameObject* CreatePromptCard(const std::string& name, const std::string& message,
                             const std::vector<std::string>& buttons, const std::vector<std::string>& labels);

}  // namespace bf
