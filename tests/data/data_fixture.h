// A device with an in-memory preference store, and helpers that put the catalog and the
// storage components into it the way the menu scene does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/data_model.h"
#include "data/local_store.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"

namespace bf::test {

class DataTest : public ::testing::Test {
 protected:
  DataTest() : scope_(device_) { PlayerPrefs::UseStore(std::make_unique<PreferenceStore>()); }

  // A catalog object configured before its creation hook runs.
  DataModel* AddCatalog(const std::function<void(DataModel&)>& configure = {}) {
    World& world = device_.world();
    world.BeginBuild();
    DataModel* dm = GameObject::Create("DataModel")->AddComponent<DataModel>();
    if (configure) configure(*dm);
    world.EndBuild();
    return dm;
  }
  // The menu scene's long-lived objects: catalog, storage and coin store.
  void AddMenuSingletons() {
    AddCatalog();
    GameObject::Create("Storage")->AddComponent<StorageController>();
    GameObject::Create("LocalStore")->AddComponent<LocalStore>();
  }

  Device device_;
  Device::Scope scope_;
};

}  // namespace bf::test
