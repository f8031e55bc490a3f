/*
 * Turns the catalog's JSON text into a CatalogContent and a list of problems, each with the path
 * where it was found. LoadFile reads the text and hands it to LoadText, which parses it and runs a
 * CatalogBuilder over the root. The builder opens an ObjectReader per JSON object; both write to
 * one shared Problems sink and carry on after an error, so a single load can report many mistakes.
 * Sections are read in a set order because the shop vehicles look up the categories, and
 * whole-document rules run last. Content is returned only when no problem was recorded.
 */
#include "data/catalog_loader.h"

#include "platform/core/json.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "data/preference_keys.h"
#include "platform/core/general_utils.h"
#include "platform/core/text_file.h"

namespace bf {

using Json = bf::Json;

// Gives text such as "catalog.json:/players/0/price: missing required field". An empty path means
// the document root and is shown as "/".
std::string CatalogProblem::ToString() const {
  return file + ":" + (path.empty() ? "/" : path) + ": " + reason;
}

namespace {

// Escapes a key as a JSON Pointer token, so a slash inside a key is not taken for a path
// separator: "a/b~c" becomes "a~1b~0c".
std::string EscapePointerToken(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// The root path is the empty string, so its child "players" is "/players" and the first element
// there is "/players/0".
std::string Child(const std::string& path, const std::string& key) {
  return path + "/" + EscapePointerToken(key);
}
std::string Child(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

// Joins the names in EnumNames<E>::values with ", " for error messages, so a value added to that
// table shows up in them without a change here.
template <class E>
std::string EnumChoices() {
  std::string out;
  for (const auto& [v, name] : EnumNames<E>::values) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

// Accepts six hex digits with an optional leading '#'. The start offset is 1 only when a character
// exists, so the subtraction cannot wrap for an empty string: 0 - 0 is not 6 and the text is
// refused.
bool IsHexColor(const std::string& s) {
  size_t start = (!s.empty() && s[0] == '#') ? 1 : 0;
  if (s.size() - start != 6) return false;
  // The cast matters because isxdigit is undefined for negative values, which a plain char can
  // hold for bytes above 127.
  for (size_t i = start; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Length is counted in bytes: 1 to 64 pass, 65 fails. Spaces, dots and slashes are refused.
bool IsValidId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// Collects problems for one document.
class Problems {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object; in LoadText it is
  // the problems list of the result being built.
  Problems(std::string file, std::vector<CatalogProblem>& out) : file_(std::move(file)), out_(out) {}
  void Add(const std::string& path, const std::string& reason) { out_.push_back({file_, path, reason}); }

 private:
  std::string file_;
  std::vector<CatalogProblem>& out_;
};

// One JSON object being read: typed fields, reports wrong types and keys it never consumed.
class ObjectReader {
 public:
  // Keeps references to the JSON value and the sink, so both must outlive the reader. A value that
  // is not an object gives one problem here; after that the readers below return false without
  // adding more.
  ObjectReader(Problems& problems, const Json& json, std::string path)
      : problems_(problems), json_(json), path_(std::move(path)) {
    valid_ = json_.is_object();
    if (!valid_) problems_.Add(path_, "expected an object");
  }
  // A copy would run the destructor's check a second time and report the same unknown fields
  // twice.
  ObjectReader(const ObjectReader&) = delete;
  // Compares the object's keys with those asked for through Field, so a misspelt optional field is
  // reported instead of silently keeping its default. It runs at the end of the reader's scope, so
  // each supported field must have been read by then.
  ~ObjectReader() {
    if (!valid_) return;
    for (auto it = json_.begin(); it != json_.end(); ++it)
      if (!used_.count(it.key())) problems_.Add(Child(path_, it.key()), "unknown field");
  }

  bool valid() const { return valid_; }
  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& key) const { return Child(path_, key); }
  // Does not mark the key as used; a field that is merely tested with Has still counts as unknown
  // until it is read.
  bool Has(const std::string& key) const { return valid_ && json_.contains(key); }
  Problems& problems() { return problems_; }

  // The raw value of a field, marked as used; nullptr (and a problem when required) if absent.
  const Json* Field(const std::string& key, bool required) {
    if (!valid_) return nullptr;
    // Marked before the lookup and before any type check, so a field of the wrong type is reported
    // once as such and not again as unknown.
    used_.insert(key);
    auto it = json_.find(key);
    if (it == json_.end()) {
      if (required) problems_.Add(PathOf(key), "missing required field");
      return nullptr;
    }
    // Points into the parsed document and stays valid only as long as that document does.
    return &*it;
  }

  // As in the other readers below, true means that out was written. On a missing or wrong value
  // out keeps what it held, which is how the defaults in the template structs survive.
  bool Read(const std::string& key, std::string& out, bool required = false) {
    const Json* v = Field(key, required);
    if (!v) return false;
    if (!v->is_string()) return Wrong(key, "a string");
    out = v->get<std::string>();
    return true;
  }
  bool Read(const std::string& key, bool& out, bool required = false) {
    const Json* v = Field(key, required);
    if (!v) return false;
    if (!v->is_boolean()) return Wrong(key, "true or false");
    out = v->get<bool>();
    return true;
  }
  // The limits are inclusive: with 0 and 199, both 0 and 199 pass and 200 is refused. A number
  // written with a fraction, even 5.0, is not an integer here.
  bool Read(const std::string& key, int& out, bool required = false,
            int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) {
    const Json* v = Field(key, required);
    if (!v) return false;
    if (!v->is_number_integer()) return Wrong(key, "an integer");
    // An unsigned value above the long long range is capped first, since converting
    // 18446744073709551615 directly would give -1 and could pass the range check. Capped, it
    // exceeds any int limit and is reported as out of range.
    long long n =
        v->is_number_unsigned() && v->get<unsigned long long>() > std::numeric_limits<long long>::max()
            ? std::numeric_limits<long long>::max()
            : v->get<long long>();
    if (n < min || n > max) {
      problems_.Add(PathOf(key), "out of range: " + std::to_string(n) + " is not in [" + std::to_string(min) +
                                     ", " + std::to_string(max) + "]");
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }
  bool Read(const std::string& key, float& out, bool required = false,
            float min = -std::numeric_limits<float>::max(), float max = std::numeric_limits<float>::max()) {
    const Json* v = Field(key, required);
    if (!v) return false;
    if (!v->is_number()) return Wrong(key, "a number");
    // Checked as a double, before narrowing, so a value too large for a float, such as 1e39, is
    // refused rather than converted.
    double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
      std::ostringstream s;
      s << "out of range: " << d << " is not in [" << min << ", " << max << "]";
      problems_.Add(PathOf(key), s.str());
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  // Goes through the string reader, so a missing field or a non-string is already reported there
  // and only the format is left to check.
  bool ReadColor(const std::string& key, Color& out, bool required = false) {
    std::string text;
    if (!Read(key, text, required)) return false;
    if (!IsHexColor(text)) {
      problems_.Add(PathOf(key), "expected a colour \"#RRGGBB\", got \"" + text + "\"");
      return false;
    }
    out = GeneralUtils::HexToColor(text);
    return true;
  }
  bool ReadVector3(const std::string& key, Vector3& out, bool required = false) {
    const Json* v = Field(key, required);
    if (!v) return false;
    if (!v->is_array() || v->size() != 3) return Wrong(key, "an array of 3 numbers");
    // Filled locally first, so out is not left half written when the second or third element is
    // bad.
    float xyz[3];
    for (size_t i = 0; i < 3; ++i) {
      const Json& n = (*v)[i];
      if (!n.is_number() || !std::isfinite(n.get<double>())) {
        problems_.Add(Child(PathOf(key), i), "expected a number");
        return false;
      }
      xyz[i] = n.get<float>();
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
  }
  template <class E>
  bool ReadEnum(const std::string& key, E& out, bool required = false) {
    const Json* v = Field(key, required);
    if (!v) return false;
    return ParseEnumValue(*v, PathOf(key), out);
  }
  // Takes the value and its path rather than a key, so it also serves array elements, which have
  // no key of their own; ReadMaps uses it for compModes.
  template <class E>
  bool ParseEnumValue(const Json& v, const std::string& path, E& out) {
    if (!v.is_string()) {
      problems_.Add(path, "expected one of: " + EnumChoices<E>());
      return false;
    }
    auto parsed = ParseEnum<E>(v.get<std::string>());
    if (!parsed) {
      problems_.Add(path,
                    "unknown value \"" + v.get<std::string>() + "\"; expected one of: " + EnumChoices<E>());
      return false;
    }
    out = *parsed;
    return true;
  }
  // Calls `each(element, path)` for every element of an array field.
  template <class Fn>
  void ForEach(const std::string& key, bool required, Fn each) {
    const Json* v = Field(key, required);
    if (!v) return;
    if (!v->is_array()) {
      Wrong(key, "an array");
      return;
    }
    for (size_t i = 0; i < v->size(); ++i) each((*v)[i], Child(PathOf(key), i));
  }

 private:
  // Returns false so that callers can report and fail in one return statement.
  bool Wrong(const std::string& key, const std::string& expected) {
    problems_.Add(PathOf(key), "expected " + expected);
    return false;
  }

  Problems& problems_;
  const Json& json_;
  std::string path_;
  bool valid_ = false;
  // Keys requested through Field, present or not; the destructor subtracts them from the object's
  // own keys.
  std::set<std::string> used_;
};

// Where each shop id and preference key was declared, to report duplicates and collisions.
struct IdRegistry {
  std::map<std::string, std::string> shopIds;   // id -> path
  std::map<std::string, std::string> prefKeys;  // derived key -> path of its owner
};

// Reads the document section by section into content_ and keeps the registries that catch
// duplicates across sections. An instance serves one Build, which moves content_ out at the end.
class CatalogBuilder {
 public:
  // Seeds the registry with the fixed preference keys, so a key derived from a catalog id that
  // equals one of them is reported as a collision.
  CatalogBuilder(Problems& problems) : problems_(problems) {
    for (std::string_view key : PrefKeys::Fixed)
      ids_.prefKeys.emplace(std::string(key), "(a fixed preference key)");
  }

  // ReadCategories has to come before ReadShopVehicles, which searches the categories for its
  // items. CheckWhole comes last because it needs the finished lists and the gun ids from both
  // weapons and vehicleGuns.
  CatalogContent Build(const Json& root) {
    ObjectReader doc(problems_, root, "");
    if (!doc.valid()) return std::move(content_);
    ReadSettings(doc);
    ReadTeams(doc);
    // The keys are claimed after ReadShopTemplate because shopId() is empty until that call has
    // created the descriptor.
    ReadList(doc, "players", content_.Players, true, [&](ObjectReader& r, PlayerTemplate& t) {
      ReadShopTemplate(r, t, true);
      ClaimKey(PrefKeys::SelectedGunOf(t.shopId()), r.path());
      ClaimKey(PrefKeys::TextureIndex(t.shopId()), r.path());
    });
    for (const char* slot : {"hats", "eyes", "smiles", "shoes"})
      ReadList(doc, slot, ClothingSlot(slot), true,
               [&](ObjectReader& r, ClothingTemplate& t) { ReadShopTemplate(r, t, true); });
    ReadList(doc, "weapons", content_.Weapons, true,
             [&](ObjectReader& r, WeaponTemplate& t) { ReadWeapon(r, t); });
    // Mounted guns have a configuration but no template, so they go straight into gunInfos, the
    // list that ReadWeapon also fills for hand weapons.
    doc.ForEach("vehicleGuns", false, [&](const Json& j, const std::string& path) {
      ObjectReader r(problems_, j, path);
      if (!r.valid()) return;
      GunInfo info;
      r.Read("gunId", info.gunId, true);
      ReadGunInfoFields(r, info);
      // Must precede the push below, which moves info and its gunId away.
      ClaimGunId(info.gunId, r.PathOf("gunId"));
      content_.gunInfos.push_back({std::move(info)});
    });
    ReadCategories(doc);
    ReadShopVehicles(doc);
    ReadWheels(doc);
    ReadList(doc, "bodyguards", content_.Bodyguards, true,
             [&](ObjectReader& r, BodyguardTemplate& t) { ReadBodyguard(r, t); });
    ReadMaps(doc, "maps", content_.Maps, true);
    ReadMaps(doc, "zombieMaps", content_.ZombieMaps, false);
    CheckWhole(doc);
    return std::move(content_);
  }

 private:
  // Any name other than the first three falls through to Shoes, so a new slot needs its own line
  // here as well as in Build's list.
  std::vector<std::unique_ptr<ClothingTemplate>>& ClothingSlot(const std::string& slot) {
    if (slot == "hats") return content_.Hats;
    if (slot == "eyes") return content_.Eyes;
    if (slot == "smiles") return content_.Smiles;
    return content_.Shoes;
  }

  // Creates one T per object element, lets readOne fill it and appends it. Elements that are not
  // objects are reported and skipped, which shifts later positions, but that problem also makes
  // LoadText drop the content.
  template <class T, class Fn>
  void ReadList(ObjectReader& doc, const std::string& key, std::vector<std::unique_ptr<T>>& out,
                bool required, Fn readOne) {
    doc.ForEach(key, required, [&](const Json& j, const std::string& path) {
      ObjectReader r(problems_, j, path);
      if (!r.valid()) return;
      auto t = std::make_unique<T>();
      readOne(r, *t);
      out.push_back(std::move(t));
    });
  }

  void ReadSettings(ObjectReader& doc) {
    const Json* j = doc.Field("settings", true);
    if (!j) return;
    // No valid() check is needed: on a value that is not an object the reads below do nothing and
    // report nothing further.
    ObjectReader r(problems_, *j, doc.PathOf("settings"));
    r.Read("gameUrlAndroid", content_.gameUrlAndroid, true);
    r.Read("gameUrlIOS", content_.gameUrlIOS, true);
  }

  void ReadTeams(ObjectReader& doc) {
    const Json* j = doc.Field("teams", true);
    if (!j) return;
    ObjectReader teams(problems_, *j, doc.PathOf("teams"));
    // Shared by both teams; the nested reader takes its path from teams, so a bad colour is
    // reported at "/teams/teamA/color".
    auto readTeam = [&](const char* key, Color& color, std::string& icon) {
      const Json* t = teams.Field(key, true);
      if (!t) return;
      ObjectReader r(problems_, *t, teams.PathOf(key));
      r.ReadColor("color", color, true);
      r.Read("icon", icon, true);
    };
    readTeam("teamA", content_.teamA_Color, content_.teamA_Icon);
    readTeam("teamB", content_.teamB_Color, content_.teamB_Icon);
  }

  // Look fields shared by every template.
  void ReadLook(ObjectReader& r, CatalogTemplate& t) {
    r.Read("model", t.model);
    r.ReadColor("color", t.color);
    r.ReadColor("accentColor", t.accentColor);
  }

  // A template with a shop descriptor ("id" and the price fields), or without one when
  // `sold` is false and no "id" is given (then "template" names it).
  void ReadShopTemplate(ObjectReader& r, CatalogTemplate& t, bool sold, bool priced = true) {
    ReadLook(r, t);
    std::string id;
    bool hasId = r.Read("id", id, sold);
    // Tests Has rather than hasId: an "id" of the wrong type is already reported, and asking for a
    // template too would only add noise.
    r.Read("template", t.templateName, !sold && !r.Has("id"));
    if (hasId) {
      t.shopItem = std::make_unique<ShopItem>();
      ShopItem& s = *t.shopItem;
      s.id = id;
      ClaimShopId(id, r.PathOf("id"));
      if (priced) {
        r.Read("price", s.price, true, 0);
        r.Read("isFreeGood", s.isFreeGood);
        r.Read("icon", s.icon);
      }
      r.Read("openingLevel", s.openingLevel, false, 0, 199);
      r.Read("experience", s.experience, false, 0);
      r.Read("scaleForShop", s.scaleForShop, false, 0.01f, 100.0f);
    }
    // The id doubles as the template name when none is given: an item with id "rooster" and no
    // "template" is registered as "rooster".
    if (t.templateName.empty()) t.templateName = id;
    if (!t.templateName.empty() && !IsValidId(t.templateName))
      problems_.Add(r.PathOf("template"),
                    "template name \"" + t.templateName + "\" must be 1-64 letters, digits, '_' or '-'");
  }

  // Shop ids share one namespace across characters, clothing, weapons, sandbox items and
  // bodyguards. An invalid or repeated id returns early, so its Bought key is not claimed and
  // reported a second time.
  void ClaimShopId(const std::string& id, const std::string& path) {
    if (!IsValidId(id)) {
      problems_.Add(path, "id \"" + id + "\" must be 1-64 letters, digits, '_' or '-'");
      return;
    }
    auto [it, fresh] = ids_.shopIds.emplace(id, path);
    if (!fresh) {
      problems_.Add(path, "duplicate id \"" + id + "\" (first at " + it->second + ")");
      return;
    }
    ClaimKey(PrefKeys::Bought(id), path);
  }

  // Every preference key derived from an id must belong to one owner only.
  void ClaimKey(const std::string& key, const std::string& ownerPath) {
    auto [it, fresh] = ids_.prefKeys.emplace(key, ownerPath);
    if (!fresh && it->second != ownerPath)
      problems_.Add(ownerPath, "preference key \"" + key + "\" is also used by " + it->second);
  }

  // Hand weapons and mounted guns share this set, so a vehicle gun may not reuse a weapon's id.
  void ClaimGunId(const std::string& gunId, const std::string& path) {
    if (!gunIds_.insert(gunId).second)
      problems_.Add(path, "duplicate weapon configuration \"" + gunId + "\"");
  }

  // Leaves gunId to the caller, because a mounted gun reads it from its own field while a hand
  // weapon takes it from its shop id.
  void ReadGunInfoFields(ObjectReader& r, GunInfo& info) {
    r.Read("price", info.price, true, 0);
    r.Read("isFreeItem", info.isFreeItem);
    r.ReadEnum("bulletType", info.bulletType, true);
    r.Read("gunIcon", info.gunIcon);
    r.Read("gunTitle", info.gunTitle, true);
    r.ReadVector3("errorDelta", info.errorDelta);
    // ReadVector3 has no limits, so the sign is tested here; one negative component is enough, as
    // in [0, -1, 0].
    if (info.errorDelta.x < 0 || info.errorDelta.y < 0 || info.errorDelta.z < 0)
      problems_.Add(r.PathOf("errorDelta"), "spread must not be negative");
    r.ForEach("gunParams", true, [&](const Json& j, const std::string& path) {
      ObjectReader p(problems_, j, path);
      if (!p.valid()) return;
      GunParams params;
      p.Read("damage", params.damage, true, 0.0f);
      p.Read("damagePerSecond", params.damagePerSecond, false, 0.0f);
      p.Read("firerate", params.firerate, false, 0.0f);
      p.Read("accurancy", params.accurancy, false, 0.0f);
      p.Read("upgradePrice", params.upgradePrice, false, 0);
      info.gunParams.push_back(params);
    });
    // The Has test avoids a second complaint when the field is absent, which ForEach has already
    // reported as missing.
    if (r.Has("gunParams") && info.gunParams.empty())
      problems_.Add(r.PathOf("gunParams"), "a weapon needs at least one parameter set");
  }

  // Reads the descriptor and the weapon values, then the nested "gunInfo" object, whose price,
  // icon and free flag are copied back into the descriptor. The shop and the gun configuration
  // therefore start from the same numbers.
  void ReadWeapon(ObjectReader& r, WeaponTemplate& t) {
    // Price, icon and free flag come from the weapon's configuration.
    ReadShopTemplate(r, t, true, false);
    r.Read("script", t.script);
    r.ReadEnum("weaponClass", t.weaponClass);
    r.ReadEnum("weaponMenuCategory", t.weaponMenuCategory);
    r.ReadEnum("shootBtnMode", t.shootBtnMode);
    r.ReadEnum("shootType", t.shootType);
    r.Read("muzzleCount", t.muzzleCount, false, 1, 16);
    r.Read("MAX_AMMO", t.MAX_AMMO, false, 1, 100000);
    r.Read("shootDuration", t.shootDuration, false, 0.0f, 60.0f);
    r.Read("animIndex", t.animIndex);
    r.Read("hasSniperMode", t.hasSniperMode);
    r.Read("showCrosshair", t.showCrosshair);
    r.Read("isLoopSound", t.isLoopSound);
    r.Read("isLoopShooting", t.isLoopShooting);
    r.Read("hasShootCycle", t.hasShootCycle);
    r.Read("doNotOvveridePivotDir", t.doNotOvveridePivotDir);
    r.Read("damagePerHit", t.damagePerHit, false, 0.0f);
    if (!t.shopItem) return;
    ClaimKey(PrefKeys::WeaponAmmo(t.shopId()), r.path());
    ClaimKey(PrefKeys::GunUpgradeLevel(t.shopId()), r.path());
    const Json* j = r.Field("gunInfo", true);
    if (!j) return;
    ObjectReader g(problems_, *j, r.PathOf("gunInfo"));
    if (!g.valid()) return;
    GunInfo info;
    info.gunId = t.shopId();
    std::string declared;
    // Repeating the id inside "gunInfo" is optional, but a different one is an error; the shop id
    // set above stays in force either way.
    if (g.Read("gunId", declared) && declared != info.gunId)
      problems_.Add(g.PathOf("gunId"),
                    "gunId \"" + declared + "\" differs from the weapon id \"" + info.gunId + "\"");
    ReadGunInfoFields(g, info);
    ShopItem& s = *t.shopItem;
    // Copied before info is moved into gunInfos below, since the move may leave its icon string
    // empty.
    s.price = info.price;
    s.icon = info.gunIcon;
    s.isFreeGood = info.isFreeItem;
    ClaimGunId(info.gunId, g.path());
    content_.gunInfos.push_back({std::move(info)});
  }

  // The type must be read first because it decides what else is required: cars and motorbikes need
  // power, wheelWidth and wheelType, while for other types these are optional. The caller fills
  // carInfo.id.
  void ReadVehicleSpec(ObjectReader& r, VehicleSpec& v) {
    r.ReadEnum("vehicleType", v.vehicleType, true);
    r.Read("maxHP", v.maxHP, true, 1.0f);
    r.Read("expPoints", v.expPoints, false, 0);
    r.Read("name", v.carInfo.name, true);
    r.Read("maxSpeed", v.carInfo.maxSpeed, true, 0.1f, 1000.0f);
    r.Read("gunId", v.gunId);
    bool wheeled = v.vehicleType == VehicleType::Car || v.vehicleType == VehicleType::Moto;
    r.Read("power", v.carInfo.power, wheeled, 0.0f);
    r.Read("wheelWidth", v.carInfo.wheelWidth, wheeled, 0.0f, 10.0f);
    r.ReadEnum("wheelType", v.carInfo.wheelType, wheeled);
    r.Read("playerName", v.carInfo.playerName);
  }

  void ReadInventoryItem(ObjectReader& r, InventoryObjectTemplate& t) {
    ReadShopTemplate(r, t, false);
    // The accepted spellings of "kind". The error message below lists them by hand, so a new kind
    // has to be added in both places.
    static const std::pair<const char*, InventoryObjectKind> kinds[] = {
        {"Prop", InventoryObjectKind::Prop},      {"Building", InventoryObjectKind::Building},
        {"Pet", InventoryObjectKind::Pet},        {"Zombie", InventoryObjectKind::Zombie},
        {"Food", InventoryObjectKind::Food},      {"Meme", InventoryObjectKind::Meme},
        {"Vehicle", InventoryObjectKind::Vehicle}};
    std::string kind;
    if (r.Read("kind", kind, true)) {
      bool known = false;
      for (auto& [name, value] : kinds)
        if (kind == name) t.kind = value, known = true;
      if (!known)
        problems_.Add(r.PathOf("kind"),
                      "unknown value \"" + kind +
                          "\"; expected one of: Prop, Building, Pet, Zombie, Food, Meme, Vehicle");
    }
    r.Read("hp", t.hp, false, 0.0f);
    r.Read("isPhysicsObject", t.isPhysicsObject);
    r.Read("isSelectable", t.isSelectable);
    r.Read("raycastGroundForSpawnPoint", t.raycastGroundForSpawnPoint);
    r.Read("itemIcon", t.itemIcon);
    r.ReadVector3("size", t.size);
    // Depends on "kind" having been read above. The field is read whenever it is present, so
    // vehicle values on another kind get the specific message below rather than "unknown field".
    if (const Json* j = r.Field("vehicle", t.kind == InventoryObjectKind::Vehicle)) {
      ObjectReader v(problems_, *j, r.PathOf("vehicle"));
      if (!v.valid()) return;
      t.vehicle.emplace();
      ReadVehicleSpec(v, *t.vehicle);
      // Needs the id and template name from ReadShopTemplate; a vehicle that is not sold has no
      // shop id and is identified by its template name.
      t.vehicle->carInfo.id = t.shopId().empty() ? t.templateName : t.shopId();
      if (t.kind != InventoryObjectKind::Vehicle)
        problems_.Add(r.PathOf("vehicle"), "only a \"Vehicle\" has vehicle values");
    }
  }

  void ReadCategories(ObjectReader& doc) {
    std::set<int> ids;
    std::set<InventoryCategoryType> types;
    doc.ForEach("inventoryCategories", true, [&](const Json& j, const std::string& path) {
      ObjectReader r(problems_, j, path);
      if (!r.valid()) return;
      InventoryCategory c;
      int id = 0;
      // The id enters the set only if it was read and in range, so categories with a missing id,
      // which all keep 0, are not reported as duplicates of each other.
      if (r.Read("id", id, true, 0, 255) && !ids.insert(id).second)
        problems_.Add(r.PathOf("id"), "duplicate category id " + std::to_string(id));
      c.id = static_cast<uint8_t>(id);
      if (r.ReadEnum("categoryType", c.categoryType, true) && !types.insert(c.categoryType).second)
        problems_.Add(r.PathOf("categoryType"), "duplicate category " + EnumName(c.categoryType));
      r.Read("icon", c.icon);
      r.Read("name", c.name, true);
      ReadList(r, "items", c.items, true,
               [&](ObjectReader& item, InventoryObjectTemplate& t) { ReadInventoryItem(item, t); });
      // An item's id is a uint8_t, which has 256 distinct values, 0 to 255; a 257th item could not
      // get its own.
      if (c.items.size() > 256) problems_.Add(r.PathOf("items"), "a category holds at most 256 items");
      content_.InventoryCategories.push_back(std::move(c));
    });
    // Every sandbox category is expected: the shop's tabs and the inventory look them up by type.
    if (!doc.Has("inventoryCategories")) return;
    // An absent array has already been reported as one missing field, so this loop does not add a
    // problem for each category.
    for (const auto& [type, name] : EnumNames<InventoryCategoryType>::values)
      if (!types.count(type))
        problems_.Add(doc.PathOf("inventoryCategories"), "missing category " + std::string(name));
  }

  // Scans the categories in document order and returns the first match, or nullptr. The items are
  // held by unique_ptr, so the pointer stays valid when the vectors or the whole content are
  // moved.
  InventoryObjectTemplate* FindInventoryItem(const std::string& shopId) {
    for (auto& c : content_.InventoryCategories)
      for (auto& item : c.items)
        if (item->shopId() == shopId) return item.get();
    return nullptr;
  }

  void ReadShopVehicles(ObjectReader& doc) {
    doc.ForEach("vehicles", true, [&](const Json& j, const std::string& path) {
      if (!j.is_string()) {
        problems_.Add(path, "expected the shop id of a vehicle in a sandbox category");
        return;
      }
      InventoryObjectTemplate* item = FindInventoryItem(j.get<std::string>());
      // Tests for parsed vehicle values, so the shop list cannot name a prop or a pet that merely
      // has a matching id.
      if (!item || !item->vehicle)
        problems_.Add(path, "\"" + j.get<std::string>() + "\" is not a vehicle of any sandbox category");
      else
        content_.Vehicles.push_back(item);
    });
  }

  // Wheels get a plain CatalogTemplate without a shop descriptor; "template" is required because
  // there is no id to fall back on.
  void ReadWheels(ObjectReader& doc) {
    doc.ForEach("wheels", true, [&](const Json& j, const std::string& path) {
      ObjectReader r(problems_, j, path);
      if (!r.valid()) return;
      WheelItem w;
      r.ReadEnum("type", w.type, true);
      w.wheelTemplate = std::make_unique<CatalogTemplate>();
      ReadLook(r, *w.wheelTemplate);
      r.Read("template", w.wheelTemplate->templateName, true);
      content_.Wheels.push_back(std::move(w));
    });
    if (doc.Has("wheels") && content_.Wheels.empty())
      problems_.Add(doc.PathOf("wheels"), "cars need at least one wheel model");
  }

  // Bodyguards are always sold, so "id" and "price" are required; combat values left out keep the
  // defaults of BodyguardTemplate.
  void ReadBodyguard(ObjectReader& r, BodyguardTemplate& t) {
    ReadShopTemplate(r, t, true);
    r.Read("hp", t.hp, false, 1.0f);
    r.Read("damagePerAttack", t.damagePerAttack, false, 0.0f);
    r.Read("attackDist", t.attackDist, false, 0.1f, 100.0f);
    r.Read("speed", t.speed, false, 0.1f, 100.0f);
  }

  // Called for both map lists with one shared mapPaths_, so a mapID that appears in "maps" and
  // again in "zombieMaps" is a duplicate. A bad mapID does not stop the rest of the map from being
  // checked.
  void ReadMaps(ObjectReader& doc, const std::string& key, std::vector<Map>& out, bool required) {
    doc.ForEach(key, required, [&](const Json& j, const std::string& path) {
      ObjectReader r(problems_, j, path);
      if (!r.valid()) return;
      Map m;
      if (r.ReadEnum("mapID", m.mapID, true)) {
        auto [it, fresh] = mapPaths_.emplace(m.mapID, r.PathOf("mapID"));
        if (!fresh)
          problems_.Add(r.PathOf("mapID"),
                        "duplicate map " + EnumName(m.mapID) + " (first at " + it->second + ")");
      }
      r.Read("name", m.name, true);
      r.Read("icon", m.icon);
      r.Read("order", m.order, true);
      r.Read("isZombie", m.isZombie);
      r.Read("PvPCompatible", m.PvPCompatible);
      r.Read("teamFightCompatible", m.teamFightCompatible);
      r.Read("captureFlagCompatible", m.captureFlagCompatible);
      r.Read("BattleRoyale_PvPCompatible", m.BattleRoyale_PvPCompatible);
      r.Read("BattleRoyale_TeamsCompatible", m.BattleRoyale_TeamsCompatible);
      r.Read("Sandbox_TeamsCompatible", m.Sandbox_TeamsCompatible);
      r.ForEach("compModes", false, [&](const Json& mode, const std::string& modePath) {
        GameMode gm;
        // An unknown mode is reported and left out; gm has no value until the parse succeeds, so
        // it must not be used outside this condition.
        if (r.ParseEnumValue(mode, modePath, gm)) m.compModes.push_back(gm);
      });
      out.push_back(std::move(m));
    });
  }

  // Rules that need the whole document.
  void CheckWhole(ObjectReader& doc) {
    if (doc.Has("players") && content_.Players.empty())
      problems_.Add(doc.PathOf("players"), "at least one character is needed (element 0 is the default)");
    else if (!content_.Players.empty() && content_.Players[0]->shop() &&
             !content_.Players[0]->shop()->isFreeGood)
      problems_.Add(doc.PathOf("players") + "/0", "the default character must be free");
    // Looks in gunIds_, which also holds the hand weapons, so a vehicle may mount either kind of
    // gun. An empty gunId means unarmed and is skipped.
    for (auto& c : content_.InventoryCategories)
      for (auto& item : c.items)
        if (item->vehicle && !item->vehicle->gunId.empty() && !gunIds_.count(item->vehicle->gunId))
          problems_.Add(
              doc.PathOf("inventoryCategories"),
              "vehicle \"" + item->templateName + "\" mounts unknown gun \"" + item->vehicle->gunId + "\"");
    if (!doc.Has("maps")) return;
    // Pairs a mode's name for the message with the Map member that enables it, so one loop can
    // test each flag. Only "maps" is searched; a zombie map with the flag set does not satisfy the
    // rule.
    struct Need {
      const char* mode;
      bool Map::*flag;
    };
    for (const Need& need : {Need{"PvP", &Map::PvPCompatible}, Need{"TeamFight", &Map::teamFightCompatible},
                             Need{"BattleRoyalePvP", &Map::BattleRoyale_PvPCompatible},
                             Need{"BattleRoyaleTeams", &Map::BattleRoyale_TeamsCompatible},
                             Need{"Sandbox", &Map::Sandbox_TeamsCompatible}}) {
      bool any = false;
      for (const Map& m : content_.Maps) any = any || m.*need.flag;
      if (!any) problems_.Add(doc.PathOf("maps"), std::string("no map is offered for ") + need.mode);
    }
  }

  Problems& problems_;
  CatalogContent content_;
  IdRegistry ids_;
  std::set<std::string> gunIds_;
  // Filled across both ReadMaps calls; holds the path of each map's first appearance for the
  // duplicate message.
  std::map<MapID, std::string> mapPaths_;
};

}  // namespace

// An unset and an empty BF_ASSETS are treated alike and give "assets/catalog.json", relative to
// the working directory; BF_ASSETS=data gives "data/catalog.json".
std::string CatalogLoader::DefaultPath() {
  const char* assets = std::getenv("BF_ASSETS");
  return std::string(assets && *assets ? assets : "assets") + "/catalog.json";
}

// An unreadable file is returned as a problem with no content, so callers handle it the same way
// as a faulty document.
CatalogLoadResult CatalogLoader::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    CatalogLoadResult result;
    result.problems.push_back({path, "", "cannot open the file"});
    return result;
  }
  return LoadText(*text, path);
}

// fileName only labels the problems; nothing is opened here. Text that does not parse gives a
// single problem at the root and skips the builder.
CatalogLoadResult CatalogLoader::LoadText(const std::string& text, const std::string& fileName) {
  CatalogLoadResult result;
  Problems problems(fileName, result.problems);
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    problems.Add("", std::string("not a JSON document: ") + e.what());
    return result;
  }
  // Build has to return before the list is tested: its root reader reports unknown top-level
  // fields when it goes out of scope.
  CatalogContent content = CatalogBuilder(problems).Build(root);
  // One problem of any sort leaves content unset, so a caller does not receive a partly filled
  // catalog.
  if (result.problems.empty()) result.content.emplace(std::move(content));
  return result;
}

}  // namespace bf
