/*
 * Checks a parsed map document against the needs of the modes it offers and adds a problem for
 * each rule it breaks. RuleChecker runs the count checks first, then the position of each point
 * against the map's geometry, then triggers and, if a list of names is given, templates. No check
 * stops the others, so one run reports everything it finds wrong. The results go only into the
 * shared problem list.
 */
#include "content/map_rules.h"

#include "content/map_geometry.h"

namespace bf::content {

namespace {

// Points must stand on something within this distance and leave room for a body.
constexpr float MAX_DROP_TO_GROUND = 2.5f;
constexpr float MIN_POINT_SPACING = 0.8f;

std::string SetPath(PointSet set) { return std::string("/points/") + PointSetKey(set); }

// Keeps references to the document and the problem list, so both must outlive it; CheckMapRules
// uses it as a temporary within one call.
class RuleChecker {
 public:
  RuleChecker(const MapDocument& doc, ProblemList& problems)
      : doc_(doc), problems_(problems), geo_(doc.geometry) {}

  // A null `knownTemplates` skips the template check and nothing else.
  void Run(const std::set<std::string>* knownTemplates) {
    CheckModes();
    // Relies on the PointSet values running from 0 to POINT_SET_COUNT - 1 without gaps.
    for (int s = 0; s < POINT_SET_COUNT; ++s) CheckPlacement(static_cast<PointSet>(s));
    if (doc_.hiddenPoint) CheckStandsOnGround(*doc_.hiddenPoint, "/points/hidden");
    CheckClimbing();
    if (knownTemplates) CheckTemplates(*knownTemplates);
  }

 private:
  bool Offers(Mode m) const { return doc_.Offers(static_cast<int>(m)); }

  // Looks at the number of points only; their positions are left to CheckPlacement. Seven points
  // where ten are needed give one problem ending in "found 7".
  void NeedPoints(PointSet set, int count, const char* why) {
    int have = static_cast<int>(doc_.Points(set).size());
    if (have < count)
      problems_.Add(SetPath(set), std::string(why) + " needs at least " + std::to_string(count) +
                                      " points, found " + std::to_string(have));
  }

  // A team above 0 indexes names::TEAMS and is named in the message. Loot boxes pass -1, which
  // leaves the team out of the text.
  void NeedObjects(const char* templateName, int team, int count, const char* why) {
    int have = doc_.CountObjects(templateName, team);
    if (have < count)
      problems_.Add("/objects", std::string(why) + " needs " + std::to_string(count) + " \"" + templateName +
                                    "\"" +
                                    (team > 0 ? std::string(" of ") + names::TEAMS[team] : std::string()) +
                                    ", found " + std::to_string(have));
  }

  void CheckModes() {
    // Every mode respawns somewhere and the pickup generator needs its points.
    NeedPoints(PointSet::General, MIN_ROOM_POINTS, "every mode");
    NeedPoints(PointSet::Bonus, MIN_BONUS_POINTS, "the pickup generator");
    if (!doc_.hiddenPoint) problems_.Add("/points/hidden", "missing");
    // The create-game screen lists every map for these two modes.
    for (Mode m : {Mode::CaptureFlag, Mode::ZombieSurvival})
      if (!Offers(m))
        problems_.Add("/modes",
                      std::string("every map must offer ") + names::GAME_MODES[static_cast<int>(m)]);
    // Both modes use the same two sets, so they are tested together and a short set is reported
    // once even when a map offers both.
    if (Offers(Mode::TeamFight) || Offers(Mode::CaptureFlag)) {
      NeedPoints(PointSet::TeamA, MIN_ROOM_POINTS, "team modes");
      NeedPoints(PointSet::TeamB, MIN_ROOM_POINTS, "team modes");
    }
    if (Offers(Mode::CaptureFlag))
      for (int team : {1, 2}) {
        // This sets the lower bound and the count test below the upper one, so each team ends up
        // with exactly one flag. Flag points have no upper bound.
        NeedObjects(FLAG_TEMPLATE, team, 1, "capture the flag");
        NeedObjects(FLAG_POINT_TEMPLATE, team, 1, "capture the flag");
        if (doc_.CountObjects(FLAG_TEMPLATE, team) > 1)
          problems_.Add("/objects", std::string("capture the flag takes one flag per team, ") +
                                        names::TEAMS[team] + " has more");
      }
    if (Offers(Mode::ZombieSurvival)) NeedPoints(PointSet::Zombies, MIN_ZOMBIE_POINTS, "zombie survival");
    if (Offers(Mode::BattleRoyalePvP))
      NeedPoints(PointSet::BattleRoyalePvP, MIN_ROOM_POINTS, "battle royale");
    if (Offers(Mode::BattleRoyaleTeams)) {
      NeedPoints(PointSet::BattleRoyaleTeamA, MIN_BATTLE_ROYALE_SIDE_POINTS, "team battle royale");
      NeedPoints(PointSet::BattleRoyaleTeamB, MIN_BATTLE_ROYALE_SIDE_POINTS, "team battle royale");
    }
    if (Offers(Mode::BattleRoyalePvP) || Offers(Mode::BattleRoyaleTeams))
      NeedObjects(LOOT_BOX_TEMPLATE, -1, MIN_LOOT_BOXES, "battle royale");
  }

  // The search starts 0.3 above the point so that a point level with the floor, or slightly sunk
  // into it, still finds it. The reach grows by the same 0.3, which keeps the limit at 2.5 below
  // the point: from y = 1 it runs from 1.3 down to -1.5. Only when there is ground does the second
  // test look for a solid one unit above the point.
  void CheckStandsOnGround(const MapPoint& p, const std::string& path) {
    auto drop = geo_.DistanceBelow(p.position + Vector3(0, 0.3f, 0), MAX_DROP_TO_GROUND + 0.3f);
    if (!drop)
      problems_.Add(path,
                    "no ground within " + std::to_string(MAX_DROP_TO_GROUND).substr(0, 3) + " units below");
    else if (geo_.InsideSolid(p.position + Vector3(0, 1.0f, 0)))
      problems_.Add(path, "inside a solid");
  }

  void CheckPlacement(PointSet set) {
    const auto& pts = doc_.Points(set);
    for (size_t i = 0; i < pts.size(); ++i) {
      std::string path = SetPath(set) + "/" + std::to_string(i);
      // Bonus points may float: pickups are dropped onto whatever is below them.
      if (set != PointSet::Bonus) CheckStandsOnGround(pts[i], path);
      // Comparing with earlier points only reports each close pair once, under the later index: if
      // points 0 and 3 are 0.5 apart, the path ends in /3 and the text names point 0. Points of
      // different sets are not compared, so sets may share places.
      for (size_t k = 0; k < i; ++k)
        if (Vector3::Distance(pts[i].position, pts[k].position) < MIN_POINT_SPACING)
          problems_.Add(path, "too close to point " + std::to_string(k));
    }
  }

  // One trigger tagged exactly "Climb" is enough; an empty trigger list falls through to the
  // problem.
  void CheckClimbing() {
    for (const auto& t : doc_.triggers)
      if (t.tag == "Climb") return;
    problems_.Add("/triggers", "needs at least one \"Climb\" volume");
  }

  // Reports by object, not by name, so three objects with the same unknown template give three
  // problems.
  void CheckTemplates(const std::set<std::string>& known) {
    for (size_t i = 0; i < doc_.objects.size(); ++i)
      if (!known.count(doc_.objects[i].templateName))
        problems_.Add("/objects/" + std::to_string(i) + "/template",
                      "unknown template \"" + doc_.objects[i].templateName + "\"");
  }

  const MapDocument& doc_;
  ProblemList& problems_;
  MapGeometryQuery geo_;
};

}  // namespace

// Returns nothing: a caller whose list already holds problems has to compare its size before and
// after to see whether this map failed.
void CheckMapRules(const MapDocument& doc, ProblemList& problems,
                   const std::set<std::string>* knownTemplates) {
  RuleChecker(doc, problems).Run(knownTemplates);
}

}  // namespace bf::content
