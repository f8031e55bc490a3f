/*
 * Runs a character from spawn to removal. Awake finds the neighbouring components and registers
 * the remote calls; Start then fills the hit points and reads the spawn data. Each frame the
 * owner's device turns moveNormalDir and vertVelocity into one controller move, while on other
 * devices Update returns at once. Seat, pause and jet-pack changes travel as remote calls, and
 * their handlers set the flags (isInCar, isPaused, isJetFlying) that the frame code reads. Damage
 * and shooting are handed to PlayerHealth and CharacterReplication when the object has them.
 */
#include "character/character_motor.h"

#include <cmath>

#include "character/character_audio_controller.h"
#include "character/character_replication.h"
#include "character/jet_pack.h"
#include "character/keyboard_move_input.h"
#include "character/player_health.h"
#include "data/data_model.h"
#include "data/match_state.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/general_utils.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace bf {

namespace {

// Yaw in [0, 360) of a direction on the ground plane.
float YawOf(Vector3 dir) {
  // With x first and z second, 0 degrees is +Z and 90 is +X. Direction (-1, 0, 0) gives -90, which
  // the next line turns into 270.
  float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
  return yaw < 0 ? yaw + 360.0f : yaw;
}

// Keeps only the heading of a rotation (pitch and roll 0).
Quaternion Flattened(const Quaternion& q) { return Quaternion::Euler(0, q.eulerAngles().y, 0); }

std::string TeamName(TeamID team) { return EnumName(team); }

// Team numbers come from another device: only the values of TeamID are taken.
TeamID TeamFromSpawnValue(const NetValue& v) {
  std::optional<TeamID> team;
  if (v.IsNumber()) {
    team = EnumFromInt<TeamID>(v.AsInt(-1));
  } else if (const std::string* text = v.get<std::string>()) {
    // An empty text means that no team was given, so it yields None without the warning below.
    if (text->empty()) return TeamID::None;
    char* end = nullptr;
    long n = std::strtol(text->c_str(), &end, 10);
    // The whole text has to be a number: for "1x" strtol stops at the x, `team` stays empty and
    // the result is None with a warning.
    if (end && *end == '\0') team = EnumFromInt<TeamID>(n);
  }
  if (!team) Log::Warn("character spawn data carries an unknown team " + v.ToString());
  return team.value_or(TeamID::None);
}

// Whether a spawn value would print as something: numbers always do, texts when not empty.
bool HasTextForm(const NetValue& v) {
  // A null value is neither a text nor non-null, so it counts as having no text form.
  if (const std::string* text = v.get<std::string>()) return !text->empty();
  return !v.isNull();
}

Color TeamColorOf(TeamID team) {
  if (DataModel* model = DataModel::instance()) return model->TeamColor(team);
  return Color::white();
}

}  // namespace

CharacterMotorStatics& CharacterMotor::Statics() { return Device::Current().Get<CharacterMotorStatics>(); }

// 0 stands for a character without a network view.
int CharacterMotor::ViewId() const { return view_ ? view_->viewID() : 0; }

// A character without a view counts as our own; otherwise Update would never move it offline.
bool CharacterMotor::IsMine() const { return !view_ || view_->isMine(); }

bool CharacterMotor::IsThisIdKillerAssist(int damagerId) const {
  return std::find(myDamagers.begin(), myDamagers.end(), damagerId) != myDamagers.end();
}

CharacterMotor* CharacterMotor::LastKiller() const {
  // 0 is the starting value and -1 is what HandleRevenge writes; neither is a view to look up.
  if (lastKillerId == 0 || lastKillerId == -1) return nullptr;
  NetworkView* v = Network::GetView(lastKillerId);
  return v ? v->GetComponent<CharacterMotor>() : nullptr;
}

bool CharacterMotor::FromOwner(const NetMessageInfo& info) const {
  // Offline every call is this device's own.
  if (!view_ || !Network::inRoom()) return true;
  // Compared with the view's present owner, so after a change of ownership the new owner's calls
  // are taken and the former one's are dropped.
  if (info.sender.actorNumber == view_->owner().actorNumber) return true;
  Log::Warn("actor " + std::to_string(info.sender.actorNumber) + " does not drive " + gameObject()->name() +
            "; its call is ignored");
  return false;
}

// --- creation and start ------------------------------------------------------------------

void CharacterMotor::Awake() {
  // Has to come before RegisterRemoteCalls, which does nothing while view_ is null.
  FindLinks();
  float scale = MatchState::Current().globalScaleKoeff;
  transform()->SetLocalScale({scale, scale, scale});
  RegisterRemoteCalls();
}

void CharacterMotor::FindLinks() {
  GameObject* go = gameObject();
  view_ = go->GetComponent<NetworkView>();
  // Here and below, a link that was set before Awake is kept; only the empty ones are searched
  // for.
  if (!characterController) characterController = go->GetComponent<CharacterController>();
  if (!playerWeaponManager) playerWeaponManager = go->GetComponentInChildren<IPlayerWeapons>(true);
  if (!characterAnimation) characterAnimation = go->GetComponentInChildren<ICharacterAnimation>(true);
  if (!playerClothingManager) playerClothingManager = go->GetComponentInChildren<IPlayerClothing>(true);
  if (!chatController) chatController = go->GetComponent<ICharacterChat>();
  health_.Reset(go->GetComponent<PlayerHealth>());
  replication_.Reset(go->GetComponent<CharacterReplication>());
  // The root's own receiver (the hit boxes below forward to the character themselves).
  if (!damageReciver) damageReciver = go->GetComponent<IDamageReciver>();
  if (!footstepsAudio) footstepsAudio = go->GetComponent<ICharacterAudio>();
  // The animation's upper body wins over a topBody set earlier, unlike the links above.
  if (characterAnimation && characterAnimation->topBody()) topBody = characterAnimation->topBody();
  // Filled only while the defaults are empty, so a repeated call cannot overwrite the values in
  // force, which a drawn weapon may have changed.
  if (auto* cams = go->GetComponent<TPSCamSettingsList>(); cams && defaultCamFollowSettings.empty()) {
    camFollowSettings = cams->camSettingsList;
    defaultCamFollowSettings = camFollowSettings;
  }
}

void CharacterMotor::RegisterRemoteCalls() {
  // Without a view there is nobody to call; the seat and jet-pack methods then run their handlers
  // directly.
  if (!view_) return;
  // Only the device that drives the character changes its state.
  auto owned = [this](void (CharacterMotor::*fn)()) {
    // Captures `fn` by value because the handler outlives this method.
    return [this, fn](const NetMessageInfo& info) {
      if (FromOwner(info)) (this->*fn)();
    };
  };
  // The names must match, letter for letter, those passed to view_->RPC further down.
  view_->RegisterRPC("EnterPauseModeRPC", this, owned(&CharacterMotor::OnEnterPauseModeRPC));
  view_->RegisterRPC("OutFromPauseModeRPC", this, owned(&CharacterMotor::OnOutFromPauseModeRPC));
  view_->RegisterRPC("OnStartJetFlyingRPC", this, owned(&CharacterMotor::OnStartJetFlyingRPC));
  view_->RegisterRPC("OnStopJetFlyingRPC", this, owned(&CharacterMotor::OnStopJetFlyingRPC));
  // The seat calls carry the vehicle's view id, so they cannot use `owned`, which wraps handlers
  // without arguments.
  view_->RegisterRPC("OnEnterCarRPC", this, [this](int carViewId, const NetMessageInfo& info) {
    if (FromOwner(info)) OnEnterCarRPC(carViewId);
  });
  view_->RegisterRPC("OnLeaveCarRPC", this, [this](int carViewId, const NetMessageInfo& info) {
    if (FromOwner(info)) OnLeaveCarRPC(carViewId);
  });
}

void CharacterMotor::Start() { StartSequence(StartCRT()); }

Sequence CharacterMotor::StartCRT() {
  // Set before the first wait, since IsAlive and MovementStep treat 0 hit points as dead.
  playerInfo.hitPoints = static_cast<float>(playerInfo.max_hp);
  if (IsMine()) {
    std::string name = StorageController::PlayerName();
    if (chatController) chatController->AddSimpleMessage(name + " joined game", true);
    Network::SetNickName(name);
    if (ICharacterWindow* w = CharacterSeams::Current().window) {
      w->UpdateHP(playerInfo.hitPoints);
      w->HideWaitingOtherPlayersPanel(0);
    }
    // Our own character gets its spawn data, and is announced to the match, one frame after Start.
    co_await WaitFrame{};
  } else {
    ExtensionsMethods::SetLocalEulerY(transform(), -100.0f);
    // Remembered for later: should this device become the owner, Update uses the flag to tell a
    // left-behind clone from our own character.
    isClone = true;
    while (!CharacterSeams::Current().match) co_await WaitFrame{};
    EnableShadow(false);
  }
  // currentSpeed starts at 0, so until this line input gives no sideways or forward motion.
  currentSpeed = SpeedValue;
  if (view_) ApplySpawnData(view_->instantiationData());
  // Comes after ApplySpawnData so that the match sees the character with its name and team filled
  // in. The match is looked up again because it may have appeared during the waits.
  if (ICharacterMatch* match = CharacterSeams::Current().match) match->OnPlayerConnected(gameObject());
  if (footstepsAudio) footstepsAudio->Stop();
}

void CharacterMotor::ApplySpawnData(const NetArray& data) {
  if (data.empty()) return;
  // Missing trailing items read as empty texts, so a short array is accepted.
  auto text = [&](size_t i) { return i < data.size() ? data[i].AsString() : std::string(); };
  const std::string* name = data[0].get<std::string>();
  playerInfo.name = name ? *name : std::string();
  // A null or empty team item leaves myTeam as it was and sets up no body.
  if (data.size() > 1 && HasTextForm(data[1])) {
    myTeam = TeamFromSpawnValue(data[1]);
    if (playerClothingManager) playerClothingManager->SetUpBody(myTeam == TeamID::TeamA, ViewId());
  }
  // The object is named before the clothing check, so a character without clothing gets its name
  // too.
  if (IsMine())
    gameObject()->SetName("-------OurPlayer-------" + TeamName(myTeam) + "_" + playerInfo.name);
  else
    gameObject()->SetName("Player_" + TeamName(myTeam) + "__" + playerInfo.name);
  if (!playerClothingManager) return;
  if (IsMine()) {
    // The owner's body gets no hat, eyes, smile or shoes from the spawn data; only the other
    // devices dress it.
    playerClothingManager->HideHead();
  } else {
    playerClothingManager->WearHat(text(2));
    playerClothingManager->WearEyes(text(3));
    playerClothingManager->WearSmile(text(4));
    playerClothingManager->WearShoes(text(5));
  }
}

// --- every frame -------------------------------------------------------------------------

void CharacterMotor::Update() {
  if (isPaused || !IsMine()) return;
  float dt = Time::deltaTime();
  // The order matters: UpdateVerticalSpeed settles vertVelocity, which MovementStep then copies
  // into this frame's move.
  CheckStartMoving();
  UpdateVerticalSpeed(dt);
  MovementStep(dt);
  MarkPlayersInSight();
  // A clone handed over to this device when its owner left the room.
  if (isClone && Network::isMasterClient()) {
    // Lowered first, so that another Update before the object is gone does not ask for the
    // destruction again.
    isClone = false;
    Network::Destroy(gameObject());
  }
}

void CharacterMotor::LateUpdate() {
  // Done after the Update pass so that the shadow follows this frame's position. Unlike movement,
  // it is not limited to the owner's device.
  if (!isPaused) PlaceShadow();
}

void CharacterMotor::CheckStartMoving() {
  // Only leaving 0 counts as a start: an axis that goes from 0 to 1 begins a turn toward the aim
  // point, one that flips from 1 to -1 does not.
  bool startsStrafe = prevVelocityX == 0 && moveNormalDir.x != 0;
  bool startsForward = prevVelocityY == 0 && moveNormalDir.y != 0;
  if (startsStrafe || startsForward) RotateToTargetPoint(nullptr);
  prevVelocityX = moveNormalDir.x;
  prevVelocityY = moveNormalDir.y;
}

void CharacterMotor::UpdateVerticalSpeed(float dt) {
  if (IsGrounded()) {
    // Read before the reset below. With the 0.5 s limit, a drop of 0.3 s lands silently and one of
    // 0.7 s plays the clip.
    if (timeInAir > LANDING_CLIP_AIR_TIME) PlayFootstepsClip(bonusSounds.grounded);
    timeInAir = 0;
    // Only downward speeds beyond 1 are cleared, so a jump speed just set by JumpCRT survives.
    // Gravity below still applies on the ground and keeps a light downward push that holds the
    // controller against it.
    if (vertVelocity < -1 && !isJetFlying) vertVelocity = 0;
  } else {
    timeInAir += dt;
  }
  // In jet flight gravity is left out and vertVelocity goes into MovementStep as it stands.
  if (isJetFlying) return;
  // At the default gravity of 20, a fall from rest reaches the limit of 30 after 1.5 s and gets no
  // faster.
  vertVelocity = std::max(vertVelocity - gravity * dt, -MAX_NEGATIVE_SPEED_VALUE);
}

void CharacterMotor::MovementStep(float dt) {
  // A dead or seated character is not moved; a rider is carried by the vehicle it is parented to.
  if (playerInfo.hitPoints <= 0 || isInCar || !characterController) return;
  Vector3 velocity;
  if (isFly) {
    // Cleared on each climbing frame, so leaving the volume starts a fall from rest and the time
    // spent climbing does not count toward the landing clip.
    vertVelocity = 0;
    timeInAir = 0;
    // Forward input follows the pitched upper body, so looking up climbs and looking down
    // descends. Without topBody the motion follows the root.
    Vector3 f = topBody ? topBody->forward() : transform()->forward();
    velocity = (f * moveNormalDir.y + transform()->right() * moveNormalDir.x) * currentSpeed;
  } else {
    velocity = transform()->TransformDirection({moveNormalDir.x, 0, moveNormalDir.y}) * currentSpeed;
    // Set after the multiplication, so that currentSpeed does not scale the fall or the jump.
    velocity.y = vertVelocity;
  }
  characterController->Move(velocity * dt);
  // Kept in units per second, not as this frame's step.
  bufMoveDir = velocity;
}

void CharacterMotor::MarkPlayersInSight() {
  ICharacterMatch* match = CharacterSeams::Current().match;
  if (!match) return;
  bool teamFight = MatchState::Current().gameType == GameMode::TeamFight;
  // The ray starts one unit above the character's position, not at its feet.
  Vector3 eye = transform()->position() + Vector3::up();
  float now = Time::time();
  for (CharacterMotor* other : match->AllCharacters()) {
    if (!other || other == this) continue;
    // In a team fight, team mates are marked on each pass without a ray, so walls and distance do
    // not matter for them.
    if (teamFight && match->IsTeamMate(other->myTeam)) {
      other->lastAtGunPointTime = now;
      continue;
    }
    RaycastHit hit;
    Vector3 dir = other->transform()->position() - eye;
    // Nothing within SIGHT_DISTANCE, or a wall as the first thing hit, leaves the former time
    // standing; readers can judge by its age how long ago the player was seen.
    if (!Physics::Raycast(eye, dir, hit, SIGHT_DISTANCE, Physics::DefaultRaycastLayers)) continue;
    if (hit.collider && hit.collider->gameObject()->GetComponentInParent<CharacterMotor>())
      other->lastAtGunPointTime = now;
  }
}

void CharacterMotor::PlaceShadow() {
  if (!shadowPlane) return;
  Vector3 feet = transform()->position();
  RaycastHit hit;
  // Starts 0.1 above the feet so that ground level with them is still crossed. With no surface
  // within 10 units below, the shadow is hidden.
  if (!Physics::Linecast(feet + Vector3::up() * 0.1f, feet + Vector3::down() * 10.0f, hit, shadowPlaneLayers,
                         QueryTriggerInteraction::Ignore)) {
    shadowPlane->SetActive(false);
    return;
  }
  shadowPlane->SetActive(true);
  // The 0.02 lift along the normal keeps the plane from flickering inside the surface. Its forward
  // axis points along the normal, so it tilts with a slope.
  shadowPlane->transform()->SetPositionAndRotation(hit.point + hit.normal * 0.02f,
                                                   Quaternion::LookRotation(hit.normal));
}

void CharacterMotor::EnableShadow(bool enable) {
  if (shadowPlane) shadowPlane->SetActive(enable);
}

void CharacterMotor::PlayFootstepsClip(const std::string& clip) {
  if (footstepsAudio) footstepsAudio->PlayOneShot(clip);
}

// --- jumping -------------------------------------------------------------------------------

bool CharacterMotor::IsGrounded() const { return characterController && characterController->isGrounded(); }

bool CharacterMotor::CanJump() const { return IsGrounded(); }

void CharacterMotor::Jump() { StartSequence(JumpCRT()); }

Sequence CharacterMotor::JumpCRT() {
  // A request made slightly too early is held: asked 4 frames before touchdown, the jump happens
  // on landing. The first check runs at once, and a request still in the air after the last one
  // lapses.
  for (int frame = 0; frame < JUMP_REQUEST_FRAMES; ++frame) {
    if (IsGrounded()) {
      // With the default 11 and gravity 20 the jump rises about 3 units (11 * 11 / 40).
      vertVelocity = jumpSpeed;
      if (characterAnimation) characterAnimation->Jump();
      PlayFootstepsClip(bonusSounds.jump);
      co_return;
    }
    co_await WaitFrame{};
  }
}

float CharacterMotor::GetRunDir() const {
  // Forward input outranks strafing: forward with left gives 1, left alone gives 0, and no input
  // gives 0.5.
  if (moveNormalDir.y > 0) return 1.0f;
  if (moveNormalDir.y < 0) return 0.0f;
  if (moveNormalDir.x > 0) return 1.0f;
  if (moveNormalDir.x < 0) return 0.0f;
  return 0.5f;
}

// --- facing --------------------------------------------------------------------------------

void CharacterMotor::SetTargetAndLookPoint(Vector3 point, CamMode camMode) {
  // Stored even when the body does not turn below, since RotateToTargetPoint later turns toward
  // this point.
  TargetAndLookPoint = point;
  bool moving = characterController && characterController->velocity().sqrMagnitude() > 0;
  // A character that stands still without shooting keeps its heading while the camera looks
  // around, except in TPSnear.
  if (!moving && camMode != CamMode::TPSnear && !isNowShooting) return;
  transform()->LookAt(point);
  // LookAt also pitches the body toward a higher or lower point; only the heading may stay, or the
  // whole character would lean.
  transform()->SetRotation(Flattened(transform()->rotation()));
}

float CharacterMotor::HorizontalDeltaAngleToTarget() const {
  float own = transform()->eulerAngles().y;
  float toTarget = YawOf(TargetAndLookPoint - transform()->position());
  // The shorter way round: 359 and 1 degree are 2 degrees apart.
  return std::abs(Mathf::DeltaAngle(own, toTarget));
}

void CharacterMotor::RotateToTargetPoint(std::function<void()> actionOnRotationComplete) {
  StartSequence(RotateToTargetPointCRT(std::move(actionOnRotationComplete)));
}

Sequence CharacterMotor::RotateToTargetPointCRT(std::function<void()> action) {
  ICharacterMatch* match = CharacterSeams::Current().match;
  // In first person there is no turn, and `action` is not called either.
  if (match && match->CurrentCameraMode() == CameraMode::FPS) co_return;
  Vector3 toTarget = TargetAndLookPoint - transform()->position();
  // Fixed for the whole turn, while HorizontalDeltaAngleToTarget in the loop reads the current aim
  // point; either one coming within 1 degree ends the turn.
  Quaternion target = Quaternion::LookRotation(toTarget);
  float targetYaw = Flattened(target).eulerAngles().y;
  // The stored target can be reached while the measured angle still reads above 1 degree
  // (across 0/360, or after the character moved); the turn ends there too.
  auto reached = [&] { return std::abs(Mathf::DeltaAngle(transform()->eulerAngles().y, targetYaw)) <= 1.0f; };
  while (HorizontalDeltaAngleToTarget() > 1.0f && !reached()) {
    // At 600 degrees per second and 60 frames per second a step is at most 10 degrees, so a half
    // turn takes about 0.3 s.
    Quaternion next =
        Quaternion::RotateTowards(transform()->rotation(), target, TURN_SPEED * Time::deltaTime());
    transform()->SetRotation(Flattened(next));
    isInRotatingState = true;
    co_await WaitFrame{};
  }
  isInRotatingState = false;
  if (action) action();
}

// --- climbing volumes ------------------------------------------------------------------------

void CharacterMotor::OnTriggerEnter(Collider* other) {
  // Only the owner's device moves the character, so only there does the climbing flag matter.
  if (IsMine() && other && other->CompareTag(CLIMB_TAG)) isFly = true;
}

void CharacterMotor::OnTriggerExit(Collider* other) {
  if (IsMine() && other && other->CompareTag(CLIMB_TAG)) isFly = false;
}

// --- pause mode ------------------------------------------------------------------------------

void CharacterMotor::EnterPauseMode() {
  isPaused = true;
  ICharacterArena* arena = CharacterSeams::Current().arena;
  // A seated character is not sent to the waiting point, because its place is given by the
  // vehicle.
  if (!isInCar && IsMine() && arena && arena->WaitingPoint())
    transform()->SetPosition(arena->WaitingPoint()->position());
  if (IsMine()) {
    CharacterSeams::StopInput();
    StopShooting();
  }
  // RpcTarget::All includes this device. A call by a device that does not own the character is
  // dropped by FromOwner on arrival, so its effect stays local.
  if (view_) view_->RPC("EnterPauseModeRPC", RpcTarget::All);
  if (characterAnimation) characterAnimation->EnterPauseMode();
}

void CharacterMotor::OnEnterPauseModeRPC() {
  isPaused = true;
  if (playerWeaponManager) playerWeaponManager->StopShooting();
}

void CharacterMotor::OutFromPauseMode() {
  isPaused = false;
  if (!isInCar) {
    if (IFirstPersonCamera* cam = CharacterSeams::Current().fpsCamera) cam->Enable();
    ICharacterArena* arena = CharacterSeams::Current().arena;
    // Only the owner places the character; with no arena or no point for the team it stays where
    // it is.
    if (IsMine() && arena)
      if (Transform* point = arena->TeamRespawnPoint(myTeam)) transform()->SetPosition(point->position());
  }
  if (view_) view_->RPC("OutFromPauseModeRPC", RpcTarget::All);
  if (IsMine()) CharacterSeams::StopInput();
}

void CharacterMotor::OnOutFromPauseModeRPC() {
  isPaused = false;
  // Brings back an object that was switched off in the meantime, before the animation and weapons
  // are told of the respawn.
  gameObject()->SetActive(true);
  if (characterAnimation) characterAnimation->OnRespawn();
  if (playerWeaponManager) playerWeaponManager->OnRespawn();
}

// --- jet pack ----------------------------------------------------------------------------------

void CharacterMotor::OnStartJetFlying() {
  // Run here directly and sent only to the others: flight starts without waiting for the network,
  // and the handler does not run twice on this device.
  OnStartJetFlyingRPC();
  if (view_) view_->RPC("OnStartJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStopJetFlying() {
  OnStopJetFlyingRPC();
  if (view_) view_->RPC("OnStopJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStartJetFlyingRPC() {
  isJetFlying = true;
  if (characterAnimation) characterAnimation->OnStartFlyingOnJetpack();
  if (myJetPack) myJetPack->StartEngine();
}

void CharacterMotor::OnStopJetFlyingRPC() {
  // From the next frame gravity works again on whatever vertVelocity the flight left.
  isJetFlying = false;
  if (myJetPack) myJetPack->StopEngine();
}

// --- hit points, death and respawn -----------------------------------------------------------

void CharacterMotor::ApplyDamage(float val, BodyPart /*bodyPart*/, int fromWhom) {
  // Nobody is hurt while the battle royale lobby waits for players.
  const auto& waiting = CharacterSeams::Current().battleRoyaleLobbyWaiting;
  // The hook may be unset, and calling an empty std::function throws, hence the first test.
  if (waiting && waiting()) return;
  ApplyDamage(val, fromWhom);
}

void CharacterMotor::ApplyDamage(float val, int fromWhom) {
  if (PlayerHealth* h = health()) h->ApplyDamage(val, fromWhom);
}

void CharacterMotor::ApplyHeal(float val) {
  if (PlayerHealth* h = health()) h->ApplyHeal(val);
}

void CharacterMotor::Respawn() {
  if (PlayerHealth* h = health()) h->Respawn();
}

// --- weapons -----------------------------------------------------------------------------------

void CharacterMotor::StartShoot(float holdStrength) {
  if (CharacterReplication* r = replication()) r->StartShoot(holdStrength);
}

void CharacterMotor::StopShooting() {
  // With a replication component the whole stop is left to it; the lines below serve a character
  // that has none.
  if (CharacterReplication* r = replication()) return r->StopShooting();
  isNowShooting = false;
  if (playerWeaponManager) playerWeaponManager->StopShooting();
}

void CharacterMotor::PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
  if (CharacterReplication* r = replication()) r->PushBulletForRPC(pos, rot, timeSinceGameStart);
}

void CharacterMotor::ThrowBulletForRPC(Vector3 pos, Vector3 rot, float strength) {
  if (CharacterReplication* r = replication()) r->ThrowBulletForRPC(pos, rot, strength);
}

void CharacterMotor::PushBullet() {
  if (CharacterReplication* r = replication()) r->PushBullet();
}

void CharacterMotor::ApplyMeleeAttack() {
  if (CharacterReplication* r = replication()) r->ApplyMeleeAttack();
}

void CharacterMotor::OnCursorFindAim() {
  // Guards against a second start while the aim stays on a target and shooting already goes on.
  if (!isNowShooting) StartShoot(0);
}

void CharacterMotor::OnCursorLostAim() { StopShooting(); }

void CharacterMotor::ThrowGrenade(BulletType grenadeType) {
  if (CharacterReplication* r = replication()) r->ThrowGrenade(grenadeType);
}

void CharacterMotor::ThrowGrenade(int grenadeType) {
  // A number that is no BulletType is ignored.
  if (auto type = EnumFromInt<BulletType>(grenadeType)) ThrowGrenade(*type);
}

void CharacterMotor::ThrowGrenadeAnimEvent() {
  if (CharacterReplication* r = replication()) r->ThrowGrenadeAnimEvent();
}

void CharacterMotor::ThrowGrenadeAnimEventEnd() {
  if (CharacterReplication* r = replication()) r->ThrowGrenadeAnimEventEnd();
}

void CharacterMotor::SelectNextWeapon(int sign) {
  if (playerWeaponManager) playerWeaponManager->SelectNextWeapon(sign);
}

void CharacterMotor::SelectWeapon(int weaponId) {
  if (playerWeaponManager) playerWeaponManager->SelectWeaponById(weaponId);
}

int CharacterMotor::GetWeaponIndex() const {
  return playerWeaponManager ? playerWeaponManager->CurrentWeaponIndex() : 0;
}

// --- score and counters ---------------------------------------------------------------------

void CharacterMotor::AddScore(int score) {
  playerInfo.score += score;
  // The points go to the team as well. SetScore leaves the team total alone, so resetting a player
  // takes nothing from the team.
  if (ICharacterMatch* match = CharacterSeams::Current().match) match->AddTeamScore(score, myTeam);
  ScoreChanged().Invoke(this);
}

void CharacterMotor::SetScore(int score) {
  playerInfo.score = score;
  ScoreChanged().Invoke(this);
}

void CharacterMotor::HandleMakeKill() {
  fragsCount++;
  // Called after the count has changed, so that anything it reads is the new value; the other
  // counters keep the same order.
  if (PlayerHealth* h = health()) h->SynsProps();
  if (IsMine())
    if (auto* audio = gameObject()->GetComponentInChildren<CharacterAudioController>(true))
      audio->PlayMakeKillSound();
}

void CharacterMotor::HandleMakeKillAssist() {
  playerInfo.killAssistsCount++;
  if (PlayerHealth* h = health()) h->SynsProps();
}

void CharacterMotor::HandleMyDeath() {
  playerInfo.deathCount++;
  if (PlayerHealth* h = health()) h->SynsProps();
}

void CharacterMotor::ResetFragsCount() {
  fragsCount = 0;
  playerInfo.deathCount = 0;
  playerInfo.killAssistsCount = 0;
  // Goes through SetScore rather than writing the field, so that ScoreChanged listeners hear of
  // the reset.
  SetScore(0);
  if (PlayerHealth* h = health()) h->SynsProps();
}

void CharacterMotor::ResetOnPlayAgain() {
  if (!IsMine()) return;
  // Asks for max_hp in full rather than for the missing part, so it covers any loss.
  if (damageReciver) damageReciver->Heal(static_cast<float>(playerInfo.max_hp));
  ResetFragsCount();
  if (myJetPack) myJetPack->AddFuel(10.0f);
}

void CharacterMotor::OnNewPlayerJoined() {
  if (CharacterReplication* r = replication()) r->OnNewPlayerJoined();
}

// --- vehicle seats -----------------------------------------------------------------------------

IPlayerSittableVehicle* CharacterMotor::SittingVehicle() const {
  // Both marks are needed: isInCar is set by the handler, while OnEnterCar stores the view id on
  // the owner's device earlier.
  if (!isInCar || mySittingCarViewId == -1) return nullptr;
  NetworkView* v = Network::GetView(mySittingCarViewId);
  return v ? v->GetComponent<IPlayerSittableVehicle>() : nullptr;
}

void CharacterMotor::OnEnterCar(int carViewId) {
  if (IsMine()) {
    // The driver's device has to own the vehicle to steer it, so ownership is requested when
    // another device holds it.
    if (NetworkView* car = Network::GetView(carViewId); car && !car->isMine()) car->RequestOwnership();
    mySittingCarViewId = carViewId;
  }
  // The handler runs through the view's call here too, or directly without a view, but not both.
  if (view_)
    view_->RPC("OnEnterCarRPC", RpcTarget::All, carViewId);
  else
    OnEnterCarRPC(carViewId);
}

void CharacterMotor::OnLeaveCar(int carViewId) {
  if (view_)
    view_->RPC("OnLeaveCarRPC", RpcTarget::All, carViewId);
  else
    OnLeaveCarRPC(carViewId);
}

void CharacterMotor::OnEnterCarRPC(int carViewId) {
  isInCar = true;
  // Every device knows the seat (a hit on a rider depends on the vehicle's kind).
  mySittingCarViewId = carViewId;
  // Walking input and capsule go off before the body is moved into the vehicle.
  SetSeatedBody(true);
  EnableShadow(false);
  NetworkView* car = Network::GetView(carViewId);
  // The character already counts as seated here, even though the vehicle's view cannot be found.
  if (!car) return;
  transform()->SetParent(car->transform(), true);
  IPlayerSittableVehicle* seat = car->GetComponent<IPlayerSittableVehicle>();
  if (!seat) {
    // A vehicle without a seat component still carries the character at its origin, but gets no
    // driver and raises no PlayerSitCar.
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(Quaternion::identity());
    return;
  }
  if (IsMine())
    seat->OnPlayerSitMe(this);
  else
    seat->OnPlayerSitMeRPC(ViewId());
  // Moved to the pivot first and parented to it after; without a pivot the character stays a child
  // of the vehicle itself.
  if (Transform* pivot = seat->PlayerPlacePivot()) {
    transform()->SetPosition(pivot->position());
    transform()->SetParent(pivot, true);
  } else {
    transform()->SetLocalPosition(Vector3::zero());
  }
  seat->SetDriver(this);
  // Has to follow the last SetParent, so that zero rotation means facing as the pivot, or else the
  // vehicle, does.
  transform()->SetLocalRotation(Quaternion::identity());
  // AsVehicle may return null, so listeners must accept a null vehicle.
  PlayerSitCar.Invoke(seat->AsVehicle());
}

void CharacterMotor::OnLeaveCarRPC(int carViewId) {
  // Cleared before the lookup, so a character whose vehicle is already gone still gets back on its
  // feet.
  isInCar = false;
  mySittingCarViewId = -1;
  if (NetworkView* car = Network::GetView(carViewId)) {
    IPlayerSittableVehicle* seat = car->GetComponent<IPlayerSittableVehicle>();
    // Raised while the seat still has its driver; SetDriver(nullptr) follows below.
    PlayerLeaveCar.Invoke(seat ? seat->AsVehicle() : nullptr);
    if (IsMine()) {
      if (seat) seat->OnPlayerLeaveMe(this);
      // The owner comes out 2 units above the vehicle's position, facing the vehicle's way.
      transform()->SetPosition(car->transform()->position() + Vector3::up() * 2.0f);
      transform()->SetRotation(Quaternion::Euler(0, car->transform()->eulerAngles().y, 0));
    }
    if (seat) seat->SetDriver(nullptr);
  }
  transform()->SetParent(nullptr, true);
  // A tilted vehicle leaves its tilt on the rider; after the parent is gone only the heading is
  // kept.
  transform()->SetRotation(Flattened(transform()->rotation()));
  // Comes last, so the capsule returns only when the body is out of the vehicle.
  SetSeatedBody(false);
}

void CharacterMotor::SetSeatedBody(bool seated) {
  if (auto* input = GetComponent<KeyboardMoveInput>()) input->SetEnabled(!seated);
  // A rider who died in the seat stays without its capsule until the respawn.
  if (characterController) characterController->SetEnabled(!seated && IsAlive());
}

// --- destruction -------------------------------------------------------------------------------

void CharacterMotor::OnDestroy() { TellDestroyed(); }

void CharacterMotor::TellDestroyed() {
  ICharacterMatch* match = CharacterSeams::Current().match;
  // With no match there is nobody to tell, and the chat message is left out too.
  if (!match) return;
  match->OnOtherPlayerDisconnected(this);
  // Sent with sync false: this runs wherever a copy of the character is destroyed, so a synced
  // message would appear several times.
  if (chatController)
    chatController->AddSimpleMessage(
        GeneralUtils::ColoredName(playerInfo.name, TeamColorOf(myTeam)) + " has left game!", false);
}

}  // namespace bf
