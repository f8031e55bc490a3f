/*
 * Reads the catalog into a table from item id to model family, name and colours, and builds items
 * from it. Parse checks the text with a JsonReader and hands the root to Reader, which fills the
 * table from the fixed sections first and the inventory categories second. Default parses the
 * catalog file on first use and keeps the result. Build looks an id up and builds its model
 * directly or, for clothing, on a character body.
 */
#include "content/item_models.h"

#include "content/character_model.h"
#include "content/content_paths.h"
#include "content/json_reader.h"
#include "content/model_kit.h"
#include "content/palette.h"
#include "platform/core/text_file.h"

namespace bf::content {

using json = bf::Json;

namespace {

struct Section {
  const char* key;
  ModelFamily family;
};

constexpr Section SECTIONS[] = {
    {"players", ModelFamily::Character},    {"hats", ModelFamily::Hat},    {"eyes", ModelFamily::Eyes},
    {"smiles", ModelFamily::Beak},          {"shoes", ModelFamily::Shoes}, {"weapons", ModelFamily::Weapon},
    {"bodyguards", ModelFamily::Character}, {"wheels", ModelFamily::Wheel}};

// A missing or non-string colour is not reported: the output keeps the value it came with, which
// is how defaults survive.
void ReadColour(const json& item, const char* key, Color& out) {
  auto it = item.find(key);
  if (it != item.end() && it->is_string()) PaletteColor(it->get<std::string>(), out);
}

class Reader {
 public:
  Reader(JsonReader& r, std::map<std::string, ItemModel>& out) : r_(r), out_(out) {}

  void Item(const json& item, const std::string& path, ModelFamily family, const char* idKey) {
    if (!r_.ExpectObject(item, path)) return;
    std::string id, model;
    if (!r_.ReadString(item, idKey, path, id) || !r_.ReadString(item, "model", path, model)) return;
    // Checked before the table is touched, so an unknown model name leaves no half-filled entry.
    if (!ModelLibrary::Exists(family, model))
      return r_.Fail(path + "/model",
                     std::string("no ") + ModelFamilyName(family) + " model \"" + model + "\"");
    // A repeated id reuses its entry: the later family and model win.
    ItemModel& m = out_[id];
    m.family = family;
    m.model = model;
    ReadColour(item, "color", m.params.color);
    // The accent defaults to a darker main colour, so this must follow the main colour and precede
    // the explicit accent.
    m.params.accent = Darker(m.params.color, 0.7f);
    ReadColour(item, "accentColor", m.params.accent);
  }

  void Sections(const json& root) {
    for (const Section& s : SECTIONS) {
      auto it = root.find(s.key);
      if (it == root.end() || !r_.ExpectArray(*it, std::string("/") + s.key)) continue;
      const char* idKey = std::string(s.key) == "wheels" ? "template" : "id";
      for (size_t i = 0; i < it->size(); ++i)
        Item((*it)[i], "/" + std::string(s.key) + "/" + std::to_string(i), s.family, idKey);
    }
  }

  void Inventory(const json& root) {
    auto cats = root.find("inventoryCategories");
    if (cats == root.end() || !r_.ExpectArray(*cats, "/inventoryCategories")) return;
    for (size_t c = 0; c < cats->size(); ++c) {
      const json& items = (*cats)[c].value("items", json::array());
      for (size_t i = 0; i < items.size(); ++i) {
        std::string path = "/inventoryCategories/" + std::to_string(c) + "/items/" + std::to_string(i);
        // Only the kind "Vehicle" selects the vehicle models; a missing kind means a prop.
        bool vehicle = items[i].is_object() && items[i].value("kind", "") == "Vehicle";
        ModelFamily family = vehicle ? ModelFamily::Vehicle : ModelFamily::Prop;
        Item(items[i], path, family, "template");
        // Sold objects are also found by their shop id.
        if (items[i].is_object() && items[i].contains("id")) Item(items[i], path, family, "id");
      }
    }
  }

 private:
  JsonReader& r_;
  std::map<std::string, ItemModel>& out_;
};

// Doubles as the clothing test: null means the family has no slot on the body, which Build uses to
// choose its path.
const char* SlotOf(ModelFamily family) {
  switch (family) {
    case ModelFamily::Hat:
      return character_parts::HATS;
    case ModelFamily::Eyes:
      return character_parts::EYES;
    case ModelFamily::Beak:
      return character_parts::BEAKS;
    case ModelFamily::Shoes:
      return character_parts::SHOES;
    default:
      return nullptr;
  }
}

// The face every character shows before the player picks clothing.
constexpr std::pair<ModelFamily, const char*> DEFAULT_FACE[] = {{ModelFamily::Eyes, "round"},
                                                                {ModelFamily::Beak, "classic"}};

void DressDefaultFace(GameObject& body) {
  for (auto [family, model] : DEFAULT_FACE) {
    GameObject* slot = FindDeep(body, SlotOf(family));
    // Only an empty slot is filled, so a beak already worn is not doubled by the classic one.
    if (slot && slot->transform()->childCount() == 0)
      ModelLibrary::Build(
          *slot, family, model,
          {"", family == ModelFamily::Beak ? palette::Sun : palette::Snow, palette::Orange, 1}, model);
  }
}

}  // namespace

std::optional<ItemModels> ItemModels::Parse(const std::string& catalogText, ProblemList& problems) {
  // The caller's list may already hold problems, so success means that the count did not grow. One
  // bad item therefore rejects the whole catalog.
  size_t before = problems.size();
  JsonReader r(problems);
  json root = r.Parse(catalogText);
  if (root.is_discarded() || !r.ExpectObject(root, "")) return std::nullopt;
  ItemModels out;
  Reader reader(r, out.items_);
  reader.Sections(root);
  reader.Inventory(root);
  if (problems.size() != before) return std::nullopt;
  return out;
}

const ItemModels& ItemModels::Default() {
  // Initialised once, on the first call, so SetAssetsDir must come before it to have an effect on
  // the catalog.
  static const ItemModels models = [] {
    std::string path = AssetPath("catalog.json");
    ProblemList problems(path);
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) problems.Add("", "cannot open " + path);
    auto parsed = text ? Parse(*text, problems) : std::nullopt;
    problems.Log();
    // Any problem leaves an empty table, in which every Find returns null.
    return parsed.value_or(ItemModels{});
  }();
  return models;
}

const ItemModel* ItemModels::Find(const std::string& id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

bool ItemModels::Build(GameObject& root, const std::string& id) const {
  const ItemModel* item = Find(id);
  if (!item) return false;
  const char* slot = SlotOf(item->family);
  if (!slot) {
    if (!ModelLibrary::Build(root, item->family, item->model, item->params, id)) return false;
    if (item->family == ModelFamily::Character) DressDefaultFace(root);
    return true;
  }
  // Clothing is shown on the default rooster.
  ModelLibrary::Build(root, ModelFamily::Character, "rooster",
                      {"rooster", palette::Snow, palette::Tomato, 1});
  // The slot is a child of the body, so the rooster has to be built before this search.
  GameObject* holder = FindDeep(root, slot);
  bool built = holder && ModelLibrary::Build(*holder, item->family, item->model, item->params, id);
  // Runs after the item because it skips occupied slots: for an eyes item only the beak is added.
  DressDefaultFace(root);
  return built;
}

}  // namespace bf::content
