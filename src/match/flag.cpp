/*
 * Runs one side's flag as a small state machine: on its base, carried, or lying where it was
 * dropped. The device that owns the view judges touches each frame in LateUpdate and broadcasts
 * the outcome; the others apply it through SetFlagBusy and OnDropR, which accept calls only from
 * the master client. The state lives in `myOwner`, `hadCarrier_` and `isOnBase`, which have to
 * change together. Captures are reported to the mode manager, which keeps the score.
 */
#include "match/flag.h"

#include "character/character_motor.h"
#include "match/capture_flag_mode_manager.h"
#include "match/flag_point.h"
#include "match/game_controller.h"
#include "match/match_seams.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "services/localization_manager.h"

namespace bf {

namespace {

constexpr const char* TAKEN_MESSAGE = "flag_taken";  // a text key

// Null when the view is unknown here or carries no character, for instance after a player has
// left.
CharacterMotor* CharacterOfView(int viewId) {
  NetworkView* v = Network::GetView(viewId);
  return v ? v->GetComponent<CharacterMotor>() : nullptr;
}

bool CanTouch(const CharacterMotor* c) {
  return c && c->IsAlive() && !c->isPaused && c->gameObject()->activeInHierarchy();
}

TeamID OtherSide(TeamID team) { return team == TeamID::TeamA ? TeamID::TeamB : TeamID::TeamA; }

}  // namespace

Flag* Flag::Of(TeamID team) {
  for (Flag* f : Device::Current().world().FindObjectsOfType<Flag>())
    if (f->myTeam == team) return f;
  return nullptr;
}

// --- creation ----------------------------------------------------------------------------------

void Flag::Awake() {
  view_ = GetComponent<NetworkView>();
  // Where the flag stands now becomes its home, and its present size the base for SetScale, so
  // both must be right before Awake.
  initPos = transform()->position();
  baseScale_ = transform()->localScale();
  RegisterRemoteCalls();
}

void Flag::RegisterRemoteCalls() {
  if (!view_) return;
  view_->RegisterRPC("SetFlagBusy", this, [this](int ownerId, const NetMessageInfo& info) {
    if (FromMaster(info)) SetFlagBusy(ownerId);
  });
  view_->RegisterRPC("OnDropR", this, [this](Vector3 position, const NetMessageInfo& info) {
    if (FromMaster(info)) OnDropR(position);
  });
}

bool Flag::FromMaster(const NetMessageInfo& info) const {
  const NetRoom* room = Network::room();
  if (!room || info.sender.actorNumber == room->masterClientId) return true;
  Log::Warn("flag call from actor " + std::to_string(info.sender.actorNumber) +
            ", who does not own the flag; ignored");
  return false;
}

void Flag::Start() {
  // Switches off before subscribing, so in other modes no match event reaches the flag.
  if (GameController::gameType() != GameMode::CaptureFlag) {
    gameObject()->SetActive(false);
    return;
  }
  GameController::PlayerJoined().Subscribe(this, [this](CharacterMotor*) { OnPlayerJoined(); });
  GameController::MatchFinidhed().Subscribe(this, [this] { OnMatchFinished(); });
  StartSequence(TintCRT());
}

void Flag::OnDestroy() {
  GameController::PlayerJoined().UnsubscribeOwner(this);
  GameController::MatchFinidhed().UnsubscribeOwner(this);
}

Sequence Flag::TintCRT() {
  while (!GameController::instance() || !GameController::instance()->OurPlayer) co_await WaitFrame{};
  co_await WaitFrame{};  // our character has read its side
  co_await WaitFrame{};
  TintParts(*gameObject(), {"Cloth"}, SideTint(myTeam));
}

CaptureFlagModeManager* Flag::Manager() {
  // Looked up on first need and again until found, since the manager becomes available only in its
  // own Start.
  if (!captureFlagModeManager) captureFlagModeManager = CaptureFlagModeManager::instance();
  return captureFlagModeManager;
}

// A newcomer learns where the flag is from the judge.
void Flag::OnPlayerJoined() {
  // Sends the one state that applies: the carrier, or else the resting place. For a flag on its
  // base nothing is sent.
  if (!view_ || !view_->isMine()) return;
  if (CharacterMotor* carrier = myOwner.get())
    view_->RPC("SetFlagBusy", RpcTarget::All, carrier->ViewId());
  else if (!isOnBase)
    view_->RPC("OnDropR", RpcTarget::All, transform()->position());
}

// --- states ------------------------------------------------------------------------------------

void Flag::SetScale(float s) { transform()->SetLocalScale(baseScale_ * s); }

// A negative id means home; any other is the view id of the new carrier. If that character is not
// found here, the flag still counts as away from its base and takes its carried size.
void Flag::SetFlagBusy(int ownerId) {
  if (ownerId < 0) {
    myOwner.Reset(nullptr);
    hadCarrier_ = false;
    isOnBase = true;
    transform()->SetPosition(initPos);
    SetScale(1.0f);
    return;
  }
  if (CharacterMotor* carrier = CharacterOfView(ownerId)) {
    myOwner.Reset(carrier);
    hadCarrier_ = true;
    GameController* gc = GameController::instance();
    if (gc && gc->OurPlayer == carrier)
      CharacterSeams::LogMessage(LocalizatioManager::GetStringByKey(TAKEN_MESSAGE));
  }
  isOnBase = false;
  SetScale(CARRIED_SCALE);
}

void Flag::OnDropR(Vector3 position) {
  myOwner.Reset(nullptr);
  hadCarrier_ = false;
  isOnBase = false;
  SetScale(1.0f);
  transform()->SetPosition(position);
}

// Ends a carry on the judging device. The flag goes to the carrier's feet; if he is gone, it still
// hangs CARRY_HEIGHT above where he was last seen, so that height is taken off again.
void Flag::OnDrop() {
  CharacterMotor* carrier = myOwner.get();
  Vector3 at =
      carrier ? carrier->transform()->position() : transform()->position() - Vector3::up() * CARRY_HEIGHT;
  // Cleared before the broadcast, so the next frame does not judge the same drop again.
  myOwner.Reset(nullptr);
  hadCarrier_ = false;
  if (at.y < initPos.y - LOST_DEPTH) {  // fell off the map with it
    SendHome();
    return;
  }
  if (view_) view_->RPC("OnDropR", RpcTarget::All, at);
}

void Flag::SendHome() {
  myOwner.Reset(nullptr);
  hadCarrier_ = false;
  transform()->SetPosition(initPos);
  // Moving the flag above is only the local part; the -1 brings every device, this one included,
  // to the home branch of SetFlagBusy, which also restores the size and `isOnBase`.
  if (view_) view_->RPC("SetFlagBusy", RpcTarget::All, -1);
}

// Each device does this for itself when its match ends, so no broadcast is needed.
void Flag::OnMatchFinished() { SetFlagBusy(-1); }

// --- every frame -------------------------------------------------------------------------------

void Flag::LateUpdate() {
  // Only the view's owner judges, but every device moves the flag along with the carrier. Doing it
  // in LateUpdate places it after the characters' Update of the same frame.
  if (view_ && view_->isMine()) JudgeTouches();
  CharacterMotor* carrier = myOwner.get();
  if (carrier && carrier->IsAlive())
    transform()->SetPosition(carrier->transform()->position() + Vector3::up() * CARRY_HEIGHT);
}

void Flag::JudgeTouches() {
  if (carried()) {
    JudgeCarrier(*myOwner.get());
    return;
  }
  // A carrier who left the room takes nothing with him: the flag lies where it was last seen.
  if (hadCarrier_) OnDrop();
  JudgeToucher();
}

// A dead or paused carrier drops the flag before any point is looked at, so he cannot score in
// that frame.
void Flag::JudgeCarrier(CharacterMotor& carrier) {
  if (!carrier.IsAlive() || carrier.isPaused) {
    OnDrop();
    return;
  }
  Vector3 at = carrier.transform()->position();
  for (FlagPoint* point : FlagPoint::All()) {
    if (!point->Contains(at)) continue;
    if (point->team == myTeam) {
      if (carrier.myTeam == myTeam) SendHome();  // a defender brings it back
      continue;
    }
    // The flag's own side never scores with it: a TeamA flag brought to a TeamB point counts for
    // TeamB. Returning right after sends one capture per carry, even where points overlap.
    if (CaptureFlagModeManager* manager = Manager()) manager->OnFlagCaptured(OtherSide(myTeam), &carrier);
    SendHome();
    return;
  }
}

void Flag::JudgeToucher() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  Vector3 at = transform()->position();
  // The first character in the list who qualifies decides; the rest are not looked at in this
  // frame.
  for (CharacterMotor* c : gc->UniquePlayers()) {
    if (!CanTouch(c)) continue;
    Vector3 d = c->transform()->position() - at;
    // The touch area is an upright cylinder: squared distance on the ground, which saves a square
    // root, and height checked separately, so someone on another floor does not reach the flag.
    if (d.x * d.x + d.z * d.z > TOUCH_RADIUS * TOUCH_RADIUS || d.y < -TOUCH_HEIGHT || d.y > TOUCH_HEIGHT)
      continue;
    if (c->myTeam == myTeam) {
      if (isOnBase) continue;  // a side cannot lift its own flag from its base
      Log::Info(c->playerInfo.name + " returned the " + EnumName(myTeam) + " flag");
      SendHome();  // a defender touching his dropped flag sends it home
      return;
    }
    // A character without a side can neither take the flag nor return it.
    if (c->myTeam == TeamID::None) continue;
    Log::Info(c->playerInfo.name + " took the " + EnumName(myTeam) + " flag");
    myOwner.Reset(c);  // at once, so the next frame judges a carrier
    hadCarrier_ = true;
    isOnBase = false;
    if (view_) view_->RPC("SetFlagBusy", RpcTarget::All, c->ViewId());
    return;
  }
}

}  // namespace bf
