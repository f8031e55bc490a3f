// Object templates registered by name: network spawns and saved games name them. A template
// is a builder that fills a fresh object; Awake runs once the whole hierarchy is built.
// Also named resources, looked up by path.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class GameObject;

using TemplateBuilder = std::function<void(GameObject&)>;
// Runs after every template's builder, with the template's name: a module that adds its own
// components to objects it does not build (the sandbox's records on catalog objects).
using TemplateFinisher = std::function<void(const std::string&, GameObject&)>;

class ObjectTemplates {
 public:
  static void Register(const std::string& name, TemplateBuilder builder);
  static bool Exists(const std::string& name);
  static std::vector<std::string> Names();
  // Finishers run in the order they were added, once per process each under its `key`.
  static void AddFinisher(const std::string& key, TemplateFinisher finisher);
  // Builds the template in the current device's world; nullptr (and a log line) when unknown.
  // `beforeAwake` runs on the built object before any of its Awake hooks.
  static GameObject* Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                                 const std::function<void(GameObject&)>& beforeAwake = {});

 private:
  static std::map<std::string, TemplateBuilder>& Registry();
  static std::vector<std::pair<std::string, TemplateFinisher>>& Finishers();
};

class Resources {
 public:
  template <class T>
  static void Register(const std::string& path, T value) {
    Store()[path] = std::move(value);
  }
  // The resource at `path`, or nullptr with a "not found" log line.
  template <class T>
  static const T* Load(const std::string& path) {
    auto it = Store().find(path);
    if (it == Store().end()) {
      ReportMissing(path);
      return nullptr;
    }
    return std::any_cast<T>(&it->second);
  }
  static bool Exists(const std::string& path) { return Store().count(path) > 0; }

 private:
  static void ReportMissing(const std::string& path);
  static std::map<std::string, std::any>& Store();
};

}  // namespace bf
