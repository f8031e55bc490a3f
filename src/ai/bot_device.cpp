/*
 * Builds a private game device for one computer player and steers it into a room. The constructor
 * makes the device and fills it while it is the current one; after that Tick runs it, and a
 * follower component compares the room it stands in with the wanted one, then leaves, connects or
 * joins. SetRoom and SetSettings only change the follower's fields, so they take effect in a later
 * update. Network, StorageController and the like act on the current device, hence the
 * Device::Scope around their use from outside.
 */
#include "ai/bot_device.h"

#include "ai/bot_brain.h"
#include "camera_input/match_cameras.h"
#include "camera_input/player_link.h"
#include "character/character_template.h"
#include "data/data_model.h"
#include "data/game_types.h"
#include "data/storage_controller.h"
#include "match/game_scenes.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_quality.h"
#include "platform/ui/ui_system.h"

namespace bf {

namespace {

// Shared pause after each attempt to leave, connect or join, so a slow answer is not met with a
// new request every frame.
constexpr float RETRY_SECONDS = 3.0f;
constexpr const char* MODE_PROPERTY = "mode";

// Takes the bot into its room the way a person does from the menu: connect, wait in the
// lobby, join the room by name; leaves a room it should not be in.
class BotRoomFollower : public Component {
 public:
  std::string wantRoom;
  MultiplayerSettings settings;
  bool connectedOnce = false;

  void Start() override {
    Network::events().JoinedRoom.Subscribe(this, [] { TakeRoomMode(); });
  }

  // One step per call, chosen from the network state. Nothing happens until the multiplayer
  // singleton exists and the templates are loaded, since both joining and dressing depend on them.
  void Update() override {
    MultiplayerController* rooms = MultiplayerController::instance();
    if (!rooms || !DataModel::isTemplatesLoaded()) return;
    float now = Time::time();
    if (Network::inRoom()) {
      const NetRoom* room = Network::room();
      // An empty wantRoom differs from a named room, so clearing it also makes the bot leave.
      if (room && room->name != wantRoom && now >= nextTry_) {
        Log::Info(Device::Current().name() + " leaves room \"" + room->name + "\"");
        rooms->OnGameSceneLeave();
        nextTry_ = now + RETRY_SECONDS;
      }
      return;
    }
    if (wantRoom.empty() || now < nextTry_) return;
    // The attempt is spent even when the client is between states, neither disconnected nor in the
    // lobby; the state is then looked at again 3 seconds later.
    nextTry_ = now + RETRY_SECONDS;
    if (Network::state() == ClientState::Disconnected) {
      // The settings must be in place before ConnectToNetwork. Once connectedOnce is set,
      // SetSettings no longer changes them, so reconnects use the same ones.
      MultiplayerSettings::Current() = settings;
      // Dresses only while no skin is chosen, so the bot keeps its look when it connects again.
      if (StorageController::SelectedPlayer().empty()) DressUp();
      connectedOnce = true;
      rooms->ConnectToNetwork();
    } else if (Network::inLobby()) {
      Log::Info(Device::Current().name() + " joins room \"" + wantRoom + "\"");
      rooms->JoinRandomRoomWithThisName(wantRoom);
    }
  }

 private:
  // A bot wears a skin and clothes of the catalog, its own mix (people buy theirs in the shop).
  static void DressUp() {
    DataModel* catalog = DataModel::instance();
    std::string skin = catalog ? PickId(catalog->Players) : std::string();
    // Without a catalog, or with an empty id, the default template stands in, so a skin is still
    // selected.
    StorageController::SetSelectedPlayer(skin.empty() ? CharacterTemplates::DefaultTemplateName() : skin);
    if (!catalog) return;
    StorageController::SetSelectedHat(PickId(catalog->Hats));
    StorageController::SetSelectedEyes(PickId(catalog->Eyes));
    StorageController::SetSelectedSmile(PickId(catalog->Smiles));
    StorageController::SetSelectedShoes(PickId(catalog->Shoes));
  }
  template <class T>
  static std::string PickId(const std::vector<std::unique_ptr<T>>& pieces) {
    // An empty list or a null entry gives an empty id instead of a failure.
    if (pieces.empty()) return {};
    const auto& piece = pieces[static_cast<size_t>(Random::Range(0, static_cast<int>(pieces.size())))];
    return piece ? piece->shopId() : std::string();
  }

  // A person's menu chose the mode before joining; a bot learns it from the room.
  static void TakeRoomMode() {
    const NetRoom* room = Network::room();
    if (!room) return;
    auto it = room->customProperties.find(MODE_PROPERTY);
    // A missing, non-numeric or unknown mode leaves the current game type as it was.
    if (it == room->customProperties.end() || !it->second.IsNumber()) return;
    if (auto mode = EnumFromInt<GameMode>(it->second.AsInt(-1))) MultiplayerController::gameType() = *mode;
  }

  float nextTry_ = 0.0f;
};

}  // namespace

BotDevice::BotDevice(BotDeviceOptions options) : name_(NameOf(options.index)), index_(options.index) {
  DeviceOptions d;
  d.name = name_;
  d.seed = options.seed;
  d.fixedFrameTime = options.fixedFrameTime;
  d.profile = name_;
  d.headless = true;
  device_ = std::make_unique<Device>(d);
  // SetUp works through the static accessors, so the new device has to be current before it runs.
  Device::Scope scope(*device_);
  SetUp(options);
}

BotDevice::~BotDevice() {
  Device::Scope scope(*device_);
  // Disconnects while the device still exists and is current, so that its own client is the one
  // that leaves.
  if (Network::state() != ClientState::Disconnected) Network::Disconnect();
  device_.reset();
}

void BotDevice::SetUp(const BotDeviceOptions& options) {
  // Comes before the setters below, so that the name and first-launch flag land in the in-memory
  // store.
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());  // a bot keeps nothing
  StorageController::SetPlayerName(name_);
  StorageController::SetIsFirstLaunch(false);
  MultiplayerSettings::Current() = options.settings;
  if (options.clock) device_->GetOrAddSystem<NetworkClient>(options.clock);
  Screen::SetResolution(1280, 720, false);
  SkipWhatNobodySees();
  SetupMatchCameras(MatchCameraOptions{.startCamera = CameraMode::FPS, .controls = true});

  GameObject* go = GameObject::Create("BotBrain");
  // The brain and the follower must outlive scene changes, starting with the menu load at the end
  // of this method.
  go->MarkDontDestroyOnLoad();
  brain_.Reset(go->AddComponent<BotBrain>(BotSkill::For(options.difficulty)));
  auto* follower = go->AddComponent<BotRoomFollower>();
  follower->settings = options.settings;
  follower_.Reset(follower);
  // When the menu scene cannot be loaded, its singletons are built directly; the follower waits
  // for one of them, the MultiplayerController.
  if (!device_->scenes().LoadNow(scene_names::MAIN_MENU)) BuildMenuSingletons();
}

// Nobody looks at a computer player's device: it simulates no particles or blob shadows and
// lays its controls out only when it presses them. Everything that decides the match (hit
// boxes, physics, weapons, replication) runs as on a player's device.
void BotDevice::SkipWhatNobodySees() {
  RenderQuality::Current().SetUnseen();
  UiSystem::Current().layoutOnDemand = true;
}

void BotDevice::SetRoom(const std::string& roomName) {
  if (auto* f = dynamic_cast<BotRoomFollower*>(follower_.get())) f->wantRoom = roomName;
}

const std::string& BotDevice::room() const {
  // Gives the returned reference something lasting to point at when the follower is gone.
  static const std::string none;
  auto* f = dynamic_cast<BotRoomFollower*>(follower_.get());
  return f ? f->wantRoom : none;
}

void BotDevice::SetSettings(const MultiplayerSettings& settings) {
  if (auto* f = dynamic_cast<BotRoomFollower*>(follower_.get()); f && !f->connectedOnce)
    f->settings = settings;
}

bool BotDevice::connectedOnce() const {
  auto* f = dynamic_cast<BotRoomFollower*>(follower_.get());
  return f && f->connectedOnce;
}

void BotDevice::Tick(float dt) { device_->Tick(dt); }

bool BotDevice::inRoom() {
  Device::Scope scope(*device_);
  return Network::inRoom();
}

BotBrain* BotDevice::brain() { return dynamic_cast<BotBrain*>(brain_.get()); }

CharacterMotor* BotDevice::character() {
  Device::Scope scope(*device_);
  return PlayerLink::OurPlayer();
}

}  // namespace bf
