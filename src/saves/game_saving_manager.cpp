/*
 * Keeps saved games in the preference store as one JSON document per title, plus a single joined
 * string that lists the titles. Saving checks the title, then writes list and document within one
 * transaction; removing a game also updates both in one. Loading finds the document by title,
 * strips the trailing comma the writer leaves, and yields either a complete game or an error text.
 * The title ties list and document together, so both must be changed along with each other.
 */
#include "saves/game_saving_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"

namespace bf {

namespace {

std::string DocumentKey(const std::string& title) { return GameSavingManager::DOCUMENT_PREFIX + title; }

// The contents of a JSON string holding `s` (invalid UTF-8 is replaced, never refused).
std::string Escaped(const std::string& s) {
  // Dumping adds surrounding quotes, which are cut off again because WriteDocument supplies its
  // own. The text a"b comes out as a\"b.
  std::string quoted = Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

// The shortest text that reads back as the same float.
std::string Number(float v) {
  // JSON has no way to write NaN or infinity, and one such number would make the whole document
  // unreadable, so it is stored as 0.
  if (!std::isfinite(v)) v = 0.0f;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : "0";
}

// Drops every comma that stands right before a closing bracket or brace (outside strings):
// documents end their object list with one.
std::string WithoutTrailingCommas(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false, escaped = false;
  // Position in `out` of the latest comma that only whitespace has followed so far, or npos when
  // there is none.
  size_t pendingComma = std::string::npos;
  for (char c : text) {
    if (inString) {
      out += c;
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    // This must run before the next line forgets the comma. Only the comma goes and the whitespace
    // stays: "[1, ]" becomes "[1 ]". Of two commas in a row only the second is dropped, so the
    // parser still refuses such text.
    if ((c == ']' || c == '}') && pendingComma != std::string::npos) out.erase(pendingComma, 1);
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') pendingComma = std::string::npos;
    if (c == ',') pendingComma = out.size();
    if (c == '"') inString = true;
    out += c;
  }
  return out;
}

// A bad document is told apart by what is wrong with it.
struct BadDocument : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The reference points into `o`, so it is valid only as long as the parsed document lives.
const Json& Field(const Json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) throw BadDocument(std::string("\"") + key + "\" is missing");
  return *it;
}

std::string ReadText(const Json& o, const char* key) {
  const Json& v = Field(o, key);
  if (!v.is_string()) throw BadDocument(std::string("\"") + key + "\" must be text");
  return v.get<std::string>();
}

uint8_t ReadByte(const Json& o, const char* key) {
  const Json& v = Field(o, key);
  // The range is tested on the wide type before narrowing, so 256 is refused instead of wrapping
  // to 0. A number written as 1.0 is not an integer here and is refused too.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 255)
    throw BadDocument(std::string("\"") + key + "\" must be a whole number from 0 to 255");
  return static_cast<uint8_t>(v.get<int>());
}

float ReadCoordinate(const Json& o, const char* key) {
  const Json& v = Field(o, key);
  if (!v.is_number()) throw BadDocument(std::string("\"") + key + "\" must be a number");
  double d = v.get<double>();
  // Tested before the cast, because converting a double beyond float's range is undefined; 1e39
  // stops here. The negated comparison also catches NaN, which fails every ordering test.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    throw BadDocument(std::string("\"") + key + "\" is out of range");
  return static_cast<float>(d);
}

InventoryItemData ReadObject(const Json& o) {
  if (!o.is_object()) throw BadDocument("an entry of \"objects\" is not a JSON object");
  InventoryItemData d;
  d.categoryId = ReadByte(o, "catId");
  d.id = ReadByte(o, "id");
  d.templateName = ReadText(o, "prefab");
  d.pos = {ReadCoordinate(o, "px"), ReadCoordinate(o, "py"), ReadCoordinate(o, "pz")};
  d.rot = {ReadCoordinate(o, "rx"), ReadCoordinate(o, "ry"), ReadCoordinate(o, "rz")};
  return d;
}

std::vector<std::string> SplitTitles(const std::string& list) {
  std::vector<std::string> out;
  const std::string sep = GameSavingManager::SEPARATOR;
  size_t from = 0;
  // Empty pieces are dropped, so an empty list gives no titles instead of one blank title. With
  // `<=`, a list that ends in a separator makes one last pass with an empty piece and then stops.
  while (from <= list.size()) {
    size_t at = list.find(sep, from);
    std::string piece = list.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!piece.empty()) out.push_back(piece);
    if (at == std::string::npos) break;
    from = at + sep.size();
  }
  return out;
}

}  // namespace

std::string GameSavingManager::NewTitle(const std::string& typed, const std::tm& t) {
  // Twelve-hour clock: hours 0 and 12 both show as 12, and 15:04:05 gives a title ending in
  // "game_03:04:05".
  int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", hour, t.tm_min, t.tm_sec);
  return typed + " game_" + clock;
}

std::string GameSavingManager::NewTitle(const std::string& typed) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return NewTitle(typed, local);
}

// Null means the title can be used; otherwise the code returned is what SaveCurrentGameWithName
// hands back as its error. A title containing SEPARATOR would come back from SplitTitles as two
// entries. The length is counted in bytes, so accented letters use up more of it.
const char* GameSavingManager::TitleProblem(const std::string& title) {
  if (title.empty()) return "title_empty";
  if (title.find(SEPARATOR) != std::string::npos) return "title_separator";
  if (title.size() > MAX_TITLE_BYTES) return "title_too_long";
  return nullptr;
}

std::string GameSavingManager::WriteDocument(const std::string& sceneName, const std::string& title,
                                             const std::vector<InventoryItemData>& items) {
  std::string doc = "{ \"scene_name\": \"" + Escaped(sceneName) + "\",\"custom_game_title\": \"" +
                    Escaped(title) + "\",\"objects\": [";
  for (const InventoryItemData& o : items) {
    // The byte-sized ids are promoted to int by std::to_string and so print as digits. Each entry
    // ends in a comma, the last one included, so a document with objects must pass through
    // WithoutTrailingCommas before a strict parser sees it.
    doc += "{\"catId\": " + std::to_string(o.categoryId) + ",\"id\": " + std::to_string(o.id) +
           ",\"prefab\": \"" + Escaped(o.templateName) + "\",\"px\": " + Number(o.pos.x) +
           ",\"py\": " + Number(o.pos.y) + ",\"pz\": " + Number(o.pos.z) + ",\"rx\": " + Number(o.rot.x) +
           ",\"ry\": " + Number(o.rot.y) + ",\"rz\": " + Number(o.rot.z) + "},";
  }
  doc += "]}";
  return doc;
}

SavedGameRead GameSavingManager::ReadDocument(const std::string& text) {
  SavedGameRead out;
  SavedGameInfo info;
  // Makes the list present even when the document has no objects; GetSavedGame dereferences it
  // without checking.
  info.items.emplace();
  std::optional<std::string> failure;
  try {
    failure = ReadJsonDocument(WithoutTrailingCommas(text), [&](const Json& root) {
      if (!root.is_object()) throw BadDocument("the document is not a JSON object");
      info.sceneName = ReadText(root, "scene_name");
      info.gameTitle = ReadText(root, "custom_game_title");
      const Json& objects = Field(root, "objects");
      if (!objects.is_array()) throw BadDocument("\"objects\" is not a list");
      // One bad entry throws and so refuses the whole document; no game is returned with some of
      // its objects left out.
      for (const Json& o : objects) info.items->push_back(ReadObject(o));
    });
  } catch (const BadDocument& e) {
    failure = e.what();
  }
  // Failures returned as text and those thrown as BadDocument meet here. `info` may be half filled
  // by then, so it is handed out only when neither occurred.
  if (failure) {
    out.error = "this saved game cannot be read: " + *failure;
    return out;
  }
  out.game = std::move(info);
  return out;
}

std::string GameSavingManager::JoinTitles(const std::vector<std::string>& titles) {
  std::string out;
  // The separator goes before each title except the first. SplitTitles undoes this exactly as long
  // as no title is empty or contains SEPARATOR, which TitleProblem ensures for new saves.
  for (const std::string& t : titles) out += (out.empty() ? "" : SEPARATOR) + t;
  return out;
}

bool GameSavingManager::SaveCurrentGameWithName(const std::string& title, const std::string& sceneName,
                                                const std::vector<InventoryItemData>& items,
                                                std::string* error) {
  // Runs before anything is written, so a refused title changes neither the list nor a document.
  // `error` may be null.
  if (const char* problem = TitleProblem(title)) {
    if (error) *error = problem;
    return false;
  }
  std::string doc = WriteDocument(sceneName, title, items);
  Log::Info("saved game: " + doc);
  PreferenceStore& store = PlayerPrefs::Store();
  // Covers both the list entry and the document, which belong together. If writing the document
  // fails, the `||` skips Commit and the save is reported as failed.
  PreferenceStore::Transaction tx(store);
  AddNewGameTitle(title);
  if (!SaveGameInPrefs(title, doc) || !tx.Commit()) {
    if (error) *error = "save_failed";
    return false;
  }
  return true;
}

void GameSavingManager::AddNewGameTitle(const std::string& title) {
  std::vector<std::string> titles = GetSavedGamesList();
  // A second save under the same title replaces its document; the list names it once.
  if (std::find(titles.begin(), titles.end(), title) == titles.end()) titles.push_back(title);
  std::string list = JoinTitles(titles);
  PlayerPrefs::SetString(TITLES_KEY, list);
  PlayerPrefs::Save();
  Log::Info("list0 = " + list);
}

bool GameSavingManager::SaveGameInPrefs(const std::string& title, const std::string& json) {
  return PlayerPrefs::Store().SetString(DocumentKey(title), json);
}

SavedGameRead GameSavingManager::GetSavedGame(const std::string& title) {
  PreferenceStore& store = PlayerPrefs::Store();
  std::string key = DocumentKey(title);
  // Earlier versions kept the document under the bare title.
  if (!store.HasKey(key)) key = title;
  if (!store.HasKey(key)) return {std::nullopt, "the saved game \"" + title + "\" is not on this device"};
  SavedGameRead read = ReadDocument(store.GetString(key));
  if (read.ok())
    for (const InventoryItemData& item : *read.game->items) Log::Debug("saved object " + item.templateName);
  return read;
}

void GameSavingManager::RemoveGame(const std::string& title) {
  std::string before = PlayerPrefs::GetString(TITLES_KEY, "");
  Log::Info("list = " + before);
  std::vector<std::string> titles = SplitTitles(before);
  // Removes every occurrence. A title that is not listed leaves the other entries as they are, and
  // its document is still deleted below.
  std::erase(titles, title);
  std::string list = JoinTitles(titles);
  PreferenceStore& store = PlayerPrefs::Store();
  PreferenceStore::Transaction tx(store);
  store.SetString(TITLES_KEY, list);
  store.DeleteKey(DocumentKey(title));
  // A document of the old form goes too, but never another value that shares the key.
  if (store.HasKey(title) && ReadDocument(store.GetString(title)).ok()) store.DeleteKey(title);
  tx.Commit();
  PlayerPrefs::Save();
  Log::Info("list0 = " + list);
}

// New titles are appended, so the order is that of first saving; saving again under a listed title
// keeps its place.
std::vector<std::string> GameSavingManager::GetSavedGamesList() {
  return SplitTitles(PlayerPrefs::GetString(TITLES_KEY, ""));
}

}  // namespace bf
