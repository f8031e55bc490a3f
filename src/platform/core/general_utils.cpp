/*
 * Helpers for object trees, colour texts and single-axis transform edits. The layer change
 * recurses through the whole subtree. The colour functions convert between float channels and
 * two-digit hex pairs, and the name markup builds on them. The axis setters all go through one
 * template that reads a vector, replaces one component and writes the vector back.
 */
#include "platform/core/general_utils.h"

#include <cmath>
#include <cstdio>

#include "platform/core/device.h"

namespace bf {

// Depth first, the object before its children; inactive children are included, and a null object
// ends the call quietly.
void GeneralUtils::SetLayerRecursively(GameObject* object, int layer) {
  if (!object) return;
  object->SetLayer(layer);
  for (Transform* child : object->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

void GeneralUtils::RemoveAllChilds(Transform* parent) {
  if (!parent) return;
  for (Transform* child : parent->children()) Device::Current().world().Destroy(child->gameObject());
}

namespace {
// The clamp keeps the result within 0..255, so it always fits two hex digits: 0.5 gives 127.5 and
// rounds to 128, while 1.7 gives 255.
int ChannelToByte(float v) {
  float scaled = Mathf::Clamp01(v) * 255.0f;
  return static_cast<int>(std::nearbyint(scaled));  // default rounding mode: halves to even
}

// The value 0..15 of a digit in either case, or -1 for any other character, which HexToColor uses
// to detect bad text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string GeneralUtils::ColorToHex(const Color& color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", ChannelToByte(color.r), ChannelToByte(color.g),
                ChannelToByte(color.b));
  return buf;
}

Color GeneralUtils::HexToColor(const std::string& hex) {
  size_t start = (!hex.empty() && hex[0] == '#') ? 1 : 0;
  // Text beyond the sixth digit is ignored. A failure returns the same black as a valid "000000",
  // so callers cannot tell the two apart.
  if (hex.size() < start + 6) return Color::black();
  int bytes[3];
  for (int i = 0; i < 3; ++i) {
    // For "#FF8000" start is 1, so the second round reads '8' and '0' and yields 8 * 16 + 0 = 128.
    int hi = HexDigit(hex[start + i * 2]), lo = HexDigit(hex[start + i * 2 + 1]);
    if (hi < 0 || lo < 0) return Color::black();
    bytes[i] = hi * 16 + lo;
  }
  return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
}

std::string GeneralUtils::ColoredName(const std::string& name, const Color& color) {
  return "<b><color=#" + ColorToHex(color) + ">" + name + "</color></b>";
}

namespace {
// `get` and `set` are member function pointers of Transform and must name the same property.
// `axis` is 0, 1 or 2 for x, y or z: axis 1 with v = 9 turns (1, 2, 3) into (1, 9, 3). A null node
// is ignored.
template <class Get, class Set>
void SetAxis(Transform* t, int axis, float v, Get get, Set set) {
  if (!t) return;
  Vector3 value = (t->*get)();
  value[axis] = v;
  (t->*set)(value);
}
}  // namespace

void ExtensionsMethods::SetPositionX(Transform* t, float v) {
  SetAxis(t, 0, v, &Transform::position, &Transform::SetPosition);
}
void ExtensionsMethods::SetPositionY(Transform* t, float v) {
  SetAxis(t, 1, v, &Transform::position, &Transform::SetPosition);
}
void ExtensionsMethods::SetPositionZ(Transform* t, float v) {
  SetAxis(t, 2, v, &Transform::position, &Transform::SetPosition);
}
void ExtensionsMethods::SetLocalPositionX(Transform* t, float v) {
  SetAxis(t, 0, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void ExtensionsMethods::SetLocalPositionY(Transform* t, float v) {
  SetAxis(t, 1, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void ExtensionsMethods::SetLocalPositionZ(Transform* t, float v) {
  SetAxis(t, 2, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
// The two angles that are kept are the ones eulerAngles reports at the time of the call.
void ExtensionsMethods::SetEulerX(Transform* t, float v) {
  SetAxis(t, 0, v, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void ExtensionsMethods::SetEulerY(Transform* t, float v) {
  SetAxis(t, 1, v, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void ExtensionsMethods::SetEulerZ(Transform* t, float v) {
  SetAxis(t, 2, v, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void ExtensionsMethods::SetLocalEulerX(Transform* t, float v) {
  SetAxis(t, 0, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void ExtensionsMethods::SetLocalEulerY(Transform* t, float v) {
  SetAxis(t, 1, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void ExtensionsMethods::SetLocalEulerZ(Transform* t, float v) {
  SetAxis(t, 2, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void ExtensionsMethods::SetLocalScaleX(Transform* t, float v) {
  SetAxis(t, 0, v, &Transform::localScale, &Transform::SetLocalScale);
}
void ExtensionsMethods::SetLocalScaleY(Transform* t, float v) {
  SetAxis(t, 1, v, &Transform::localScale, &Transform::SetLocalScale);
}
void ExtensionsMethods::SetLocalScaleZ(Transform* t, float v) {
  SetAxis(t, 2, v, &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace bf
