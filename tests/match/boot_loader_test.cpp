// From process start to the menu: the boot reads "Params" from a database server inside the
// test and goes on (or stays, or shows the error); the menu scene's singletons and loading
// overlay; the configuration document download.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "data/data_model.h"
#include "match/boot_loader.h"
#include "match/game_scenes.h"
#include "match/loading_scene.h"
#include "match/multiplayer_controller.h"
#include "match/multiplayer_settings.h"
#include "match/network_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/web/local_http_server.h"
#include "platform/web/web_test_util.h"
#include "saves/firebase_settings.h"

namespace bf {
namespace {

using test::HttpRecord;
using test::HttpReply;

// server_ is declared first and so destroyed last: the device and whatever it still has running go
// away before the server they talk to.
class BootTest : public ::testing::Test {
 protected:
  BootTest() : scope_(device_) {
    // Everything a boot depends on is in place before any test loads a scene: the scenes are
    // registered, the preferences are empty and the database host points at the local server.
    RegisterBootAndMenuScenes();
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    FirebaseSettings::Current().defaultHost = server_.url("");
    // A recognisable value: if it is still there after a boot, the NetworkID from the reply was
    // not taken.
    MultiplayerSettings::Current().connect.appId = "configured-id";
  }
  void Serve(int status, std::string body) {
    // The handler outlives this call, so status and body are captured by value.
    server_.SetHandler([status, body](const HttpRecord&) {
      return HttpReply{.status = status, .reason = status == 200 ? "OK" : "Server Error", .body = body};
    });
  }
  // Looks in the current world each time, because loading a scene replaces the loader. There is
  // none once the menu is active.
  BootLoader* Boot() { return device_.world().FindObjectOfType<BootLoader>(); }

  test::LocalHttpServer server_;
  Device device_;
  Device::Scope scope_;
};

TEST_F(BootTest, ParamsDecideWhetherTheGameGoesOnToTheMenu) {
  // Only a GameEnabled that is a JSON boolean true opens the menu; the text "true" does not.
  // NetworkID is taken only when the game goes on, so the disabled row keeps "configured-id"
  // although its reply names app-42. A reply that arrives but cannot be used leaves the boot
  // waiting with no error, and only the failed read shows one.
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string scene, appId;
    bool error;
  } cases[] = {
      {"enabled", 200, R"({"GameEnabled":true,"NetworkID":"app-42","Other":1})", "MainMenu", "app-42", false},
      {"disabled", 200, R"({"GameEnabled":false,"NetworkID":"app-42"})", "Boot", "configured-id", false},
      {"no GameEnabled", 200, R"({"NetworkID":"app-42"})", "Boot", "configured-id", false},
      {"GameEnabled as text", 200, R"({"GameEnabled":"true","NetworkID":"app-42"})", "Boot", "configured-id",
       false},
      {"node absent", 200, "null", "Boot", "configured-id", false},
      {"not JSON", 200, "<html>", "Boot", "configured-id", false},
      {"enabled without id", 200, R"({"GameEnabled":true})", "MainMenu", "configured-id", false},
      {"read failure", 500, "down", "Boot", "configured-id", true},
  };
  // The server's list of requests grows over all rows, so the expected total is counted along with
  // it: the third row must bring it to exactly 3.
  size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first row leaves app-42 behind, which would make the later rows fail.
    MultiplayerSettings::Current().connect.appId = "configured-id";
    // The reply has to be set before the scene loads, because loading it is what sends the
    // request.
    Serve(c.status, c.body);
    ASSERT_TRUE(device_.scenes().LoadNow("Boot"));
    ++requests;
    ASSERT_TRUE(test::TickUntil(device_, [&] { return server_.requests().size() >= requests; }));
    // Long enough for the reply, a scene load and any retry to show.
    test::TickFor(device_, 0.5);
    EXPECT_EQ(device_.scenes().activeScene(), c.scene);
    EXPECT_EQ(MultiplayerSettings::Current().connect.appId, c.appId);
    EXPECT_EQ(server_.requests().size(), requests) << "one read, never retried";
    EXPECT_EQ(server_.requests().back().method, "GET");
    // The database's REST interface addresses a node by its path with .json added, so this is the
    // node "Params".
    EXPECT_EQ(server_.requests().back().target, "/Params.json");
    // Rows that reached the menu have no loader left to question.
    if (c.scene == "Boot") {
      ASSERT_NE(Boot(), nullptr);
      EXPECT_EQ(!Boot()->errorText.empty(), c.error);
      // The boot screen draws the error text and nothing else, so in rows without an error it
      // draws an empty string.
      EXPECT_EQ(Boot()->OnGUI(), Boot()->errorText);
    }
  }
}

TEST_F(BootTest, ReadFailureStaysOnTheBootScreenWithItsError) {
  // Nothing listens on this port: the connection is refused.
  FirebaseSettings::Current().defaultHost = "http://127.0.0.1:1";
  ASSERT_TRUE(device_.scenes().LoadNow("Boot"));
  ASSERT_TRUE(test::TickUntil(device_, [&] { return !Boot()->errorText.empty(); }));
  // The text is copied so that it can be compared after a further 0.3 seconds, which shows that
  // the error stays up and the boot does not move on.
  std::string error = Boot()->errorText;
  test::TickFor(device_, 0.3);
  EXPECT_EQ(device_.scenes().activeScene(), "Boot");
  EXPECT_EQ(Boot()->errorText, error);
}

TEST_F(BootTest, MenuKeepsOneOfEachSingletonAndLiftsTheOverlayWhenTheCatalogIsLoaded) {
  ASSERT_TRUE(device_.scenes().LoadNow("MainMenu"));
  GameObject* overlay = device_.world().Find(scene_names::LOADING);
  ASSERT_NE(overlay, nullptr);
  LoadingScene* loading = overlay->GetComponent<LoadingScene>();
  ASSERT_TRUE(loading->myWindow);
  EXPECT_TRUE(loading->myWindow->activeSelf()) << "shown while the catalog has no instance";
  // The number is turned into the text of the label, so 42 becomes "42%".
  loading->LoagingProgress(42);
  EXPECT_EQ(loading->persent, "42%");
  // The catalog loads over several frames. One more frame after that lets the overlay notice and
  // leave.
  ASSERT_TRUE(test::TickUntil(device_, [] { return DataModel::isTemplatesLoaded(); }));
  device_.Tick();
  EXPECT_EQ(device_.world().Find(scene_names::LOADING), nullptr);
  EXPECT_TRUE(device_.world().Find(scene_names::MENU_CANVAS)->activeSelf());

  // These pointers are compared after the scenes have changed. Equal addresses mean the objects
  // themselves survived and were not rebuilt.
  DataModel* catalog = DataModel::instance();
  MultiplayerController* rooms = MultiplayerController::instance();
  NetworkManager* configs = NetworkManager::instance();
  ASSERT_NE(catalog, nullptr);
  ASSERT_NE(rooms, nullptr);
  ASSERT_NE(configs, nullptr);
  // A map and back: the same singletons, one of each, and no loading window this time.
  ASSERT_TRUE(device_.scenes().LoadNow("Boot"));
  ASSERT_TRUE(device_.scenes().LoadNow("MainMenu"));
  device_.Tick();
  device_.Tick();
  EXPECT_EQ(DataModel::instance(), catalog);
  EXPECT_EQ(MultiplayerController::instance(), rooms);
  EXPECT_EQ(NetworkManager::instance(), configs);
  // Comparing instance() alone would miss a duplicate sitting in the world unused, so the objects
  // are counted too.
  EXPECT_EQ(device_.world().FindObjectsOfType<MultiplayerController>().size(), 1u);
  EXPECT_EQ(device_.world().FindObjectsOfType<DataModel>().size(), 1u);
  GameObject* again = device_.world().Find(scene_names::LOADING);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->GetComponent<LoadingScene>()->myWindow->activeSelf());
}

class ConfigsTest : public BootTest {
 protected:
  // Starts a manager for `url` and collects what it raises within a short while.
  std::vector<std::string> Loaded(const std::string& url) {
    // One entry for each raise, so an empty result means failure was silent and a single entry
    // means the text was delivered once.
    std::vector<std::string> texts;
    // Subscribed before the manager exists, so that nothing it raises can be missed.
    auto id = NetworkManager::ConfigsLoaded().Subscribe([&](const std::string& t) { texts.push_back(t); });
    GameObject* go = GameObject::Create("NetworkManager");
    // The address is set before any frame runs, in time for the manager to read it when it starts.
    go->AddComponent<NetworkManager>()->configsUrl = url;
    test::TickFor(device_, 0.3);
    // The manager is a singleton, so it is destroyed at once to let the next call start with a new
    // one.
    device_.world().DestroyImmediate(go);
    // The listener refers to the local vector and must be gone before this function returns.
    NetworkManager::ConfigsLoaded().Unsubscribe(id);
    return texts;
  }
};

TEST_F(ConfigsTest, DocumentTextGoesToListenersAndFailuresRaiseNothing) {
  const std::string doc = R"({"Apps":[{"Id":"x","v_and":2,"v_ios":2}],"AdsPeriod":90})";
  Serve(200, doc);
  // The listener gets the document exactly as served; the manager does not parse or reformat it
  // first.
  EXPECT_EQ(Loaded(server_.url("/configs.json")), std::vector<std::string>{doc});
  EXPECT_EQ(server_.requests().back().target, "/configs.json");
  Serve(404, "missing");
  EXPECT_TRUE(Loaded(server_.url("/configs.json")).empty());
  EXPECT_TRUE(Loaded("").empty());

  std::string path = ::testing::TempDir() + "/brawlfield_configs.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next line reads it.
  std::ofstream(path) << doc;
  EXPECT_EQ(Loaded(path), std::vector<std::string>{doc});
  EXPECT_EQ(Loaded("file://" + path), std::vector<std::string>{doc});
  EXPECT_TRUE(Loaded(path + ".absent").empty());
  // The device's setting is the default address.
  NetworkManager::Statics().configsUrl = path;
  EXPECT_EQ(Loaded(""), std::vector<std::string>{doc});
}

}  // namespace
}  // namespace bf
