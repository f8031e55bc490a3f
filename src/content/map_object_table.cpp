/*
 * Turns the JSON text of the map object templates into a lookup from template name to entry,
 * reporting each mistake under its JSON path. LoadFile fetches the text and passes it to Parse,
 * which fills the map through ReadEntry and returns the table only when it added no problem.
 * Default keeps one table for the process and falls back to an empty one.
 */
#include "content/map_object_table.h"

#include "content/content_paths.h"
#include "content/json_reader.h"
#include "content/model_library.h"
#include "content/palette.h"
#include "platform/core/text_file.h"

namespace bf::content {

using json = bf::Json;

namespace {

// An empty text returns before `out` is touched, so the default colour in ModelParams survives.
void ReadColor(JsonReader& r, const json& obj, const char* key, const std::string& path, Color& out) {
  std::string text;
  if (!r.ReadString(obj, key, path, text, false) || text.empty()) return;
  if (!PaletteColor(text, out)) r.Fail(path + "/" + key, "unknown colour \"" + text + "\"");
}

void ReadEntry(JsonReader& r, const json& j, const std::string& path, MapObjectEntry& e) {
  if (!r.ExpectObject(j, path)) return;
  r.OnlyKeys(j, path, {"family", "model", "style", "color", "accent", "size", "teamColored", "tag"});
  // Starts as "prop", the default family of MapObjectEntry, so the chain below needs no branch to
  // assign it.
  std::string family = "prop";
  r.ReadString(j, "family", path, family, false);
  if (family == "vehicle")
    e.family = ModelFamily::Vehicle;
  else if (family == "character")
    e.family = ModelFamily::Character;
  else if (family != "prop")
    r.Fail(path + "/family", "expected prop, vehicle or character");
  // The family must be settled first, because the model is looked up within it: "jeep" passes for
  // a vehicle but not for a character.
  if (r.ReadString(j, "model", path, e.model) && !ModelLibrary::Exists(e.family, e.model))
    r.Fail(path + "/model", "unknown model \"" + e.model + "\"");
  r.ReadString(j, "style", path, e.params.style, false);
  ReadColor(r, j, "color", path, e.params.color);
  ReadColor(r, j, "accent", path, e.params.accent);
  if (r.ReadFloat(j, "size", path, e.params.size, false) && (e.params.size <= 0 || e.params.size > 50))
    r.Fail(path + "/size", "must be above 0 and at most 50");
  r.ReadBool(j, "teamColored", path, e.teamColored, false);
  r.ReadString(j, "tag", path, e.tag, false);
}

}  // namespace

std::optional<MapObjectTable> MapObjectTable::Parse(const std::string& text, ProblemList& problems) {
  // The list may hold problems from earlier work, so success is judged by growth: with 3 on entry,
  // there must still be 3 at the end.
  size_t before = problems.size();
  JsonReader r(problems);
  json root = r.Parse(text);
  if (root.is_discarded()) return std::nullopt;
  MapObjectTable table;
  if (r.ExpectObject(root, "")) {
    r.OnlyKeys(root, "", {"format", "templates"});
    int format = 0;
    if (r.ReadInt(root, "format", "", format, 1, 1000) && format != 1)
      r.Fail("/format", "unsupported format");
    auto it = root.find("templates");
    if (it == root.end())
      r.Fail("/templates", "missing");
    else if (r.ExpectObject(*it, "/templates"))
      for (auto e = it->begin(); e != it->end(); ++e)
        ReadEntry(r, e.value(), "/templates/" + e.key(), table.entries_[e.key()]);
  }
  // Entries join the map before they are checked, so one bad entry rejects the whole table here.
  if (problems.size() != before) return std::nullopt;
  return table;
}

std::optional<MapObjectTable> MapObjectTable::LoadFile(const std::string& path, ProblemList& problems) {
  if (problems.file().empty()) problems.SetFile(path);
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    problems.Add("", "cannot open " + path);
    return std::nullopt;
  }
  return Parse(*text, problems);
}

const MapObjectTable& MapObjectTable::Default() {
  // A failed load is kept as well: later calls get the same empty table and don't try the file
  // again.
  static const MapObjectTable table = [] {
    ProblemList problems;
    auto t = LoadFile(AssetPath("templates/map_objects.json"), problems);
    problems.Log();
    return t.value_or(MapObjectTable{});
  }();
  return table;
}

// The pointer leads into this table's own map, so it must not outlive the table.
const MapObjectEntry* MapObjectTable::Find(const std::string& templateName) const {
  auto it = entries_.find(templateName);
  return it == entries_.end() ? nullptr : &it->second;
}

std::set<std::string> MapObjectTable::Names() const {
  std::set<std::string> out;
  for (const auto& [name, e] : entries_) out.insert(name);
  return out;
}

}  // namespace bf::content
