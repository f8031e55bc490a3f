// Small helpers shared by every subsystem: layers, children, colour hex texts, component copies,
// one-axis transform setters and the rich-text name colouring.
#pragma once

#include <string>

#include "platform/core/game_object.h"

namespace bf {

class GeneralUtils {
 public:
  static void SetLayerRecursively(GameObject* object, int layer);
  // Destroys every child of `parent` (at the end of the frame).
  static void RemoveAllChilds(Transform* parent);
  // "RRGGBB", two upper-case hex digits per channel; alpha dropped; halves round to even.
  static std::string ColorToHex(const Color& color);
  // The first six hex digits (an optional leading '#' is skipped); opaque. Bad text gives black.
  static Color HexToColor(const std::string& hex);
  // Adds a component of the same type to `destination` with every field copied.
  template <class T>
  static T* CopyComponent(const T* source, GameObject* destination) {
    return destination->AddComponent<T>(*source);
  }
  // "<b><color=#RRGGBB>name</color></b>", used by chat and the kill lines.
  static std::string ColoredName(const std::string& name, const Color& color);
};

// Replace one axis of a node's position, rotation angles or scale, keeping the other two.
class ExtensionsMethods {
 public:
  static void SetPositionX(Transform* t, float v);
  static void SetPositionY(Transform* t, float v);
  static void SetPositionZ(Transform* t, float v);
  static void SetLocalPositionX(Transform* t, float v);
  static void SetLocalPositionY(Transform* t, float v);
  static void SetLocalPositionZ(Transform* t, float v);
  static void SetEulerX(Transform* t, float v);
  static void SetEulerY(Transform* t, float v);
  static void SetEulerZ(Transform* t, float v);
  static void SetLocalEulerX(Transform* t, float v);
  static void SetLocalEulerY(Transform* t, float v);
  static void SetLocalEulerZ(Transform* t, float v);
  static void SetLocalScaleX(Transform* t, float v);
  static void SetLocalScaleY(Transform* t, float v);
  static void SetLocalScaleZ(Transform* t, float v);
};

class SceneObjectExtensions {
 public:
  // Whether the object is active in the scene hierarchy.
  static bool GetActive(const GameObject* object) { return object && object->activeInHierarchy(); }
};

}  // namespace bf
