/*
 * Keeps process-wide tables of builders, finishers and resources, and turns a builder's name into
 * a live object in the current device's world. Instantiate makes an empty object, poses it, then
 * runs the builder, the finishers and the caller's hook inside one build bracket, so that
 * activation waits until they are done.
 */
#include "platform/core/templates.h"

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace bf {

std::map<std::string, TemplateBuilder>& ObjectTemplates::Registry() {
  // Built on first use, so a registration made during static initialization finds the map ready.
  static std::map<std::string, TemplateBuilder> registry;
  return registry;
}

void ObjectTemplates::Register(const std::string& name, TemplateBuilder builder) {
  // A second registration under the same name replaces the first.
  Registry()[name] = std::move(builder);
}

std::vector<std::pair<std::string, TemplateFinisher>>& ObjectTemplates::Finishers() {
  static std::vector<std::pair<std::string, TemplateFinisher>> finishers;
  return finishers;
}

void ObjectTemplates::AddFinisher(const std::string& key, TemplateFinisher finisher) {
  for (auto& [k, f] : Finishers())
    if (k == key) return;
  Finishers().emplace_back(key, std::move(finisher));
}

bool ObjectTemplates::Exists(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> ObjectTemplates::Names() {
  std::vector<std::string> out;
  for (auto& [name, _] : Registry()) out.push_back(name);
  return out;
}

GameObject* ObjectTemplates::Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                                         const std::function<void(GameObject&)>& beforeAwake) {
  auto it = Registry().find(name);
  // Checked before BeginBuild, so the early return leaves no build open.
  if (it == Registry().end()) {
    Log::Error("template not found: " + name);
    return nullptr;
  }
  World& world = Device::Current().world();
  world.BeginBuild();
  GameObject* go = world.CreateObject(name);
  go->transform()->SetPositionAndRotation(position, rotation);
  it->second(*go);
  for (auto& [key, finish] : Finishers()) finish(name, *go);
  if (beforeAwake) beforeAwake(*go);
  // Activation happens here unless an outer build is still open; a template built inside another
  // wakes with the outer one.
  world.EndBuild();
  return go;
}

std::map<std::string, std::any>& Resources::Store() {
  static std::map<std::string, std::any> store;
  return store;
}

void Resources::ReportMissing(const std::string& path) { Log::Warn("resource not found: " + path); }

}  // namespace bf
