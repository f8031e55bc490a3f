/*
 * Turns map JSON into a MapDocument, collecting problems along the way instead of stopping at the
 * first. LoadFile reads the text and hands it to Parse, which has MapReader fill the document
 * section by section and then, if nothing was reported, applies the gameplay rules. The sections
 * share one JsonReader and one document, and geometry relies on the palette having been read
 * before it. A document is returned when the run added no problem.
 */
#include "content/map_loader.h"

#include "content/json_reader.h"
#include "content/map_rules.h"
#include "platform/core/text_file.h"

namespace bf::content {

using json = bf::Json;

namespace {

// Names the trigger volumes of a map may carry.
const std::set<std::string>& KnownTriggerTags() {
  // Built on the first call and shared by later ones.
  static const std::set<std::string> tags = {"Climb", "FlagPoint", "Untagged"};
  return tags;
}

// Fills `doc` in place and holds references to it and to the reader, so both must outlive it. A
// member that fails to read generally keeps its default and reading goes on, which lets one run
// report many problems; Parse then drops the document.
class MapReader {
 public:
  MapReader(JsonReader& r, MapDocument& doc) : r_(r), doc_(doc) {}

  void Read(const json& root) {
    if (!r_.ExpectObject(root, "")) return;
    r_.OnlyKeys(root, "",
                {"format", "mapID", "title", "modes", "palette", "look", "view", "geometry", "points",
                 "triggers", "objects", "arena"});
    int format = 0;
    // A failed ReadInt has already reported, so && avoids a second message for the same member.
    // Format 2 is within the range 1 to 1000 and gets the clearer "unsupported format" text.
    if (r_.ReadInt(root, "format", "", format, 1, 1000) && format != 1)
      r_.Fail("/format", "unsupported format " + std::to_string(format) + " (this game reads 1)");
    if (r_.ReadString(root, "mapID", "", doc_.mapID) && names::IndexOf(names::MAP_IDS, doc_.mapID) < 0)
      r_.Fail("/mapID", "unknown map id \"" + doc_.mapID + "\"");
    r_.ReadString(root, "title", "", doc_.title, false);
    ReadModes(root);
    // Must come before geometry, because ReadPrimitive looks its colour names up in doc_.palette.
    ReadPalette(root);
    ReadLook(root);
    ReadView(root);
    ReadList(root, "geometry", true, [this](const json& j, const std::string& p) { ReadPrimitive(j, p); });
    ReadPoints(root);
    ReadList(root, "triggers", true, [this](const json& j, const std::string& p) { ReadTrigger(j, p); });
    ReadList(root, "objects", false, [this](const json& j, const std::string& p) { ReadObject(j, p); });
    ReadArena(root);
  }

 private:
  // Calls `fn` with each element and its path, such as "/geometry/3". An empty array passes
  // without a call. The path is built from the key alone, so a caller reading a nested object has
  // to add the parent's path.
  template <class Fn>
  void ReadList(const json& root, const char* key, bool required, Fn fn) {
    auto it = root.find(key);
    std::string path = std::string("/") + key;
    if (it == root.end()) {
      if (required) r_.Fail(path, "missing");
      return;
    }
    if (!r_.ExpectArray(*it, path)) return;
    for (size_t i = 0; i < it->size(); ++i) fn((*it)[i], JsonReader::Join(path, i));
  }

  // Returns the index in `table`, or -1 after reporting. The index is the value stored in the
  // document, so table order matters: "CaptureFlag" gives 4, the value of Mode::CaptureFlag.
  template <size_t N>
  int ReadName(const json& j, const std::string& path, const std::array<const char*, N>& table,
               const char* what) {
    if (!j.is_string()) {
      r_.Fail(path, std::string("expected a ") + what + " name");
      return -1;
    }
    int i = names::IndexOf(table, j.get<std::string>());
    if (i < 0) r_.Fail(path, std::string("unknown ") + what + " \"" + j.get<std::string>() + "\"");
    return i;
  }

  void ReadModes(const json& root) {
    ReadList(root, "modes", true, [this](const json& j, const std::string& p) {
      int m = ReadName(j, p, names::GAME_MODES, "game mode");
      if (m < 0) return;
      // Compares with the modes accepted so far, so in ["PvP", "Sandbox", "PvP"] the problem is
      // reported at "/modes/2" and the first entry stays.
      if (doc_.Offers(m))
        r_.Fail(p, "mode listed twice");
      else
        doc_.modes.push_back(m);
    });
  }

  void ReadPalette(const json& root) {
    auto it = root.find("palette");
    if (it == root.end()) return r_.Fail("/palette", "missing");
    if (!r_.ExpectObject(*it, "/palette")) return;
    for (auto e = it->begin(); e != it->end(); ++e) {
      Color c;
      // A colour that fails to parse is left out of the palette, so primitives naming it are
      // reported as well.
      if (r_.ReadHexColor(e.value(), "/palette/" + e.key(), c)) doc_.palette[e.key()] = c;
    }
  }

  // An absent key leaves `out` at its MapLook default. ReadHexColor takes the value itself rather
  // than object and key, so the lookup and the path are done here.
  void ReadColorField(const json& obj, const char* key, const std::string& path, Color& out) {
    auto it = obj.find(key);
    if (it != obj.end()) r_.ReadHexColor(*it, JsonReader::Join(path, key), out);
  }

  // The whole section is optional, and so is each member; whatever is absent keeps the defaults of
  // MapLook.
  void ReadLook(const json& root) {
    auto it = root.find("look");
    if (it == root.end()) return;
    if (!r_.ExpectObject(*it, "/look")) return;
    r_.OnlyKeys(*it, "/look", {"sky", "horizon", "ambient", "ground", "sun", "sunDirection", "fogDensity"});
    ReadColorField(*it, "sky", "/look", doc_.look.sky);
    ReadColorField(*it, "horizon", "/look", doc_.look.horizon);
    ReadColorField(*it, "ambient", "/look", doc_.look.ambient);
    ReadColorField(*it, "ground", "/look", doc_.look.ground);
    ReadColorField(*it, "sun", "/look", doc_.look.sun);
    // The limit applies to the squared length, so directions shorter than 0.001 are refused. The
    // default direction has a squared length of 1.25 and passes when the member is absent.
    if (r_.ReadVector3(*it, "sunDirection", "/look", doc_.look.sunDirection, false) &&
        doc_.look.sunDirection.sqrMagnitude() < 1e-6f)
      r_.Fail("/look/sunDirection", "must not be zero");
    r_.ReadFloat(*it, "fogDensity", "/look", doc_.look.fogDensity, false);
  }

  void ReadView(const json& root) {
    auto it = root.find("view");
    if (it == root.end()) return r_.Fail("/view", "missing");
    if (!r_.ExpectObject(*it, "/view")) return;
    r_.OnlyKeys(*it, "/view", {"position", "lookAt", "fieldOfView"});
    r_.ReadVector3(*it, "position", "/view", doc_.view.position);
    r_.ReadVector3(*it, "lookAt", "/view", doc_.view.lookAt);
    if (r_.ReadFloat(*it, "fieldOfView", "/view", doc_.view.fieldOfView, false) &&
        (doc_.view.fieldOfView < 10 || doc_.view.fieldOfView > 120))
      r_.Fail("/view/fieldOfView", "must be between 10 and 120 degrees");
    // Two equal points would give the view no direction. The squared limit of 1e-4 means they must
    // be at least 0.01 apart.
    if ((doc_.view.position - doc_.view.lookAt).sqrMagnitude() < 1e-4f)
      r_.Fail("/view", "position and lookAt must differ");
  }

  // "rot": a yaw in degrees or [x, y, z] Euler degrees.
  void ReadRotation(const json& obj, const std::string& path, Vector3& out) {
    auto it = obj.find("rot");
    if (it == obj.end()) return;
    // A plain number sets y alone, so 90 becomes (0, 90, 0) when `out` starts at zero. Anything
    // else is read as three angles.
    if (it->is_number()) {
      r_.AsFloat(*it, path + "/rot", out.y);
      return;
    }
    r_.AsVector3(*it, path + "/rot", out);
  }

  // Zero extents are refused as well as negative ones, since the ray tests in map_geometry.cpp
  // divide by the half extents.
  void ReadSize(const json& obj, const std::string& path, Vector3& out, bool required) {
    if (r_.ReadVector3(obj, "size", path, out, required) && (out.x <= 0 || out.y <= 0 || out.z <= 0))
      r_.Fail(path + "/size", "every extent must be above zero");
  }

  void ReadPrimitive(const json& j, const std::string& path) {
    if (!r_.ExpectObject(j, path)) return;
    r_.OnlyKeys(j, path, {"shape", "pos", "size", "rot", "color", "solid", "glow"});
    MapPrimitive s;
    std::string shape;
    if (r_.ReadString(j, "shape", path, shape)) {
      auto kind = ShapeKindFromName(shape);
      if (!kind) r_.Fail(path + "/shape", "unknown shape \"" + shape + "\"");
      s.kind = kind.value_or(ShapeKind::Box);
    }
    r_.ReadVector3(j, "pos", path, s.position);
    ReadSize(j, path, s.size, true);
    ReadRotation(j, path, s.rotation);
    r_.ReadBool(j, "solid", path, s.solid, false);
    r_.ReadBool(j, "glow", path, s.glow, false);
    // Stores both the name and the resolved colour, so users of the primitive need no palette
    // lookup.
    if (r_.ReadString(j, "color", path, s.colorName)) {
      auto c = doc_.palette.find(s.colorName);
      if (c == doc_.palette.end())
        r_.Fail(path + "/color", "colour \"" + s.colorName + "\" is not in the palette");
      else
        s.color = c->second;
    }
    doc_.geometry.push_back(s);
  }

  // Yaw stays at its default of 0 when the array has three numbers. On failure `out` may be partly
  // written, so callers use it just when this returns true.
  bool ReadPoint(const json& j, const std::string& path, MapPoint& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
      r_.Fail(path, "expected [x, y, z] or [x, y, z, yaw]");
      return false;
    }
    for (int i = 0; i < 3; ++i)
      if (!r_.AsFloat(j[i], JsonReader::Join(path, i), out.position[i])) return false;
    return j.size() == 3 || r_.AsFloat(j[3], JsonReader::Join(path, 3), out.yaw);
  }

  void ReadPoints(const json& root) {
    auto it = root.find("points");
    if (it == root.end()) return r_.Fail("/points", "missing");
    if (!r_.ExpectObject(*it, "/points")) return;
    r_.OnlyKeys(*it, "/points",
                {"general", "teamA", "teamB", "battleRoyalePvP", "battleRoyaleTeamA", "battleRoyaleTeamB",
                 "zombies", "bonus", "hidden"});
    // The loop index is both the PointSet value and the slot in doc_.points, which keeps key and
    // storage in step. An absent set is no problem here and leaves its list empty.
    for (int s = 0; s < POINT_SET_COUNT; ++s) {
      const char* key = PointSetKey(static_cast<PointSet>(s));
      auto list = it->find(key);
      if (list == it->end()) continue;
      std::string path = std::string("/points/") + key;
      if (!r_.ExpectArray(*list, path)) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        MapPoint p;
        if (ReadPoint((*list)[i], JsonReader::Join(path, i), p)) doc_.points[s].push_back(p);
      }
    }
    // The hidden point is a single point rather than a list, so it is read apart from the sets,
    // and unlike them it is required.
    auto hidden = it->find("hidden");
    MapPoint p;
    if (hidden == it->end())
      r_.Fail("/points/hidden", "missing");
    else if (ReadPoint(*hidden, "/points/hidden", p))
      doc_.hiddenPoint = p;
  }

  void ReadTrigger(const json& j, const std::string& path) {
    if (!r_.ExpectObject(j, path)) return;
    r_.OnlyKeys(j, path, {"tag", "name", "pos", "size", "rot"});
    MapTrigger t;
    // && keeps a missing tag from being reported again as unknown.
    if (r_.ReadString(j, "tag", path, t.tag) && !KnownTriggerTags().count(t.tag))
      r_.Fail(path + "/tag", "unknown trigger tag \"" + t.tag + "\"");
    r_.ReadString(j, "name", path, t.name, false);
    r_.ReadVector3(j, "pos", path, t.position);
    ReadSize(j, path, t.size, true);
    ReadRotation(j, path, t.rotation);
    doc_.triggers.push_back(t);
  }

  void ReadObject(const json& j, const std::string& path) {
    if (!r_.ExpectObject(j, path)) return;
    r_.OnlyKeys(j, path, {"template", "name", "pos", "rot", "scale", "team", "values", "texts"});
    PlacedObject o;
    if (r_.ReadString(j, "template", path, o.templateName) && o.templateName.empty())
      r_.Fail(path + "/template", "must not be empty");
    r_.ReadString(j, "name", path, o.name, false);
    r_.ReadVector3(j, "pos", path, o.position);
    ReadRotation(j, path, o.rotation);
    if (auto s = j.find("scale"); s != j.end()) {
      // A single number scales evenly: AsFloat writes it to x, which is then copied to all axes,
      // so 2 becomes (2, 2, 2). A number that AsFloat refuses must not fall through to AsVector3,
      // hence the second is_number test.
      if (s->is_number() && r_.AsFloat(*s, path + "/scale", o.scale.x))
        o.scale = Vector3(o.scale.x, o.scale.x, o.scale.x);
      else if (!s->is_number())
        r_.AsVector3(*s, path + "/scale", o.scale);
      if (o.scale.x <= 0 || o.scale.y <= 0 || o.scale.z <= 0) r_.Fail(path + "/scale", "must be above zero");
    }
    if (auto t = j.find("team"); t != j.end())
      o.team = std::max(0, ReadName(*t, path + "/team", names::TEAMS, "team"));
    ReadObjectValues(j, path, o);
    doc_.objects.push_back(o);
  }

  // Keys are free here, so they aren't checked against a list; just the value types are, numbers
  // for "values" and strings for "texts". A bad entry is reported and left out while the rest are
  // still read.
  void ReadObjectValues(const json& j, const std::string& path, PlacedObject& o) {
    if (auto v = j.find("values"); v != j.end() && r_.ExpectObject(*v, path + "/values"))
      for (auto e = v->begin(); e != v->end(); ++e) {
        float f = 0;
        if (r_.AsFloat(e.value(), path + "/values/" + e.key(), f)) o.values[e.key()] = f;
      }
    if (auto v = j.find("texts"); v != j.end() && r_.ExpectObject(*v, path + "/texts"))
      for (auto e = v->begin(); e != v->end(); ++e) {
        if (e.value().is_string())
          o.texts[e.key()] = e.value().get<std::string>();
        else
          r_.Fail(path + "/texts/" + e.key(), "expected a string");
      }
  }

  // The section itself is required, but its members are optional and keep the ArenaSettings
  // defaults when absent.
  void ReadArena(const json& root) {
    auto it = root.find("arena");
    if (it == root.end()) return r_.Fail("/arena", "missing");
    if (!r_.ExpectObject(*it, "/arena")) return;
    r_.OnlyKeys(*it, "/arena",
                {"maxInvObjectsCount", "maxVehiclesCount", "isNavMeshArena", "allowedInvCategories"});
    ArenaSettings& a = doc_.arena;
    r_.ReadInt(*it, "maxInvObjectsCount", "/arena", a.maxInvObjectsCount, 0, 1000, false);
    r_.ReadInt(*it, "maxVehiclesCount", "/arena", a.maxVehiclesCount, 0, 100, false);
    r_.ReadBool(*it, "isNavMeshArena", "/arena", a.isNavMeshArena, false);
    ReadList(*it, "allowedInvCategories", false, [this](const json& j, const std::string& p) {
      // ReadList passes "/allowedInvCategories/0", so "/arena" is put in front to give the full
      // path. Unlike modes, a repeated category isn't reported and is stored again.
      int c = ReadName(j, "/arena" + p, names::INVENTORY_CATEGORIES, "inventory category");
      if (c >= 0) doc_.arena.allowedInvCategories.push_back(c);
    });
  }

  JsonReader& r_;
  MapDocument& doc_;
};

}  // namespace

std::optional<MapDocument> MapLoader::Parse(const std::string& text, ProblemList& problems,
                                            const MapLoadOptions& options) {
  // The list may already hold problems from earlier work, so success is judged by growth: with 3
  // entries before and 3 after, the document is accepted.
  size_t before = problems.size();
  JsonReader reader(problems);
  json root = reader.Parse(text);
  if (root.is_discarded()) return std::nullopt;
  MapDocument doc;
  MapReader(reader, doc).Read(root);
  // Rules run just on a document that was read without problems, so they don't report consequences
  // of members left at their defaults.
  if (problems.size() == before && options.checkRules) CheckMapRules(doc, problems, options.knownTemplates);
  // Compares again to catch problems from either the reading or the rules.
  if (problems.size() != before) return std::nullopt;
  return doc;
}

std::optional<MapDocument> MapLoader::LoadFile(const std::string& path, ProblemList& problems,
                                               const MapLoadOptions& options) {
  // Set before any problem is added here. A file name the caller has already given is kept.
  if (problems.file().empty()) problems.SetFile(path);
  std::optional<std::string> text = ReadTextFile(path);
  // Tests for a failed read, not for empty text; an empty string would still go on to Parse.
  if (!text) {
    problems.Add("", "cannot open " + path);
    return std::nullopt;
  }
  return Parse(*text, problems, options);
}

}  // namespace bf::content
