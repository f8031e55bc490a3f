// What match tests ask of the devices of a simulated room: each one's match controller, when it
// is in the lobby or in the match, and one player's character as another device sees it.
#pragma once

#include <vector>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "sim/sim_harness.h"

namespace bf::test::match_probe {

constexpr int FPS = 60;

inline GameController* Controller(sim::SimHarness& sim, Device& d) {
  return sim.On(d, [] { return GameController::instance(); });
}

inline bool InLobby(sim::SimHarness& sim, Device& d) {
  return sim.RunUntil([&] { return sim.ClientOf(d).inLobby(); });
}

// Steps until `d` has its character and knows the room's start time.
inline bool InMatch(sim::SimHarness& sim, Device& d) {
  return sim.RunUntil(
      [&] {
        GameController* gc = Controller(sim, d);
        return gc && gc->isJoinedRoom && gc->OurPlayer;
      },
      10 * FPS);
}

// The character of `owner` as seen on `viewer`, once its start-up (spawn data included) is done.
inline CharacterMotor* CharacterOf(sim::SimHarness& sim, Device& viewer, Device& owner) {
  GameController* o = Controller(sim, owner);
  GameController* v = Controller(sim, viewer);
  if (!o || !v || !o->OurPlayer) return nullptr;
  int id = o->OurPlayer->ViewId();
  for (CharacterMotor* p : v->Players)
    if (p && p->ViewId() == id) return p;
  return nullptr;
}

// Steps until every device sees every device's character.
inline bool AllSeeAll(sim::SimHarness& sim, const std::vector<Device*>& devices) {
  return sim.RunUntil(
      [&] {
        for (Device* viewer : devices)
          for (Device* owner : devices)
            if (!CharacterOf(sim, *viewer, *owner)) return false;
        return true;
      },
      5 * FPS);
}

}  // namespace bf::test::match_probe
