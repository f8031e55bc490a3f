#include "content/map_scene.h"

#include "content/collision_attach.h"
#include "content/model_library.h"
#include "content/palette.h"
#include "content/shape_mesh.h"
#include "content/static_geometry.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"

namespace bf::content {

namespace {

void BuildPoints(GameObject& root, const MapDocument& doc) {
  for (int s = 0; s < POINT_SET_COUNT; ++s) {
    auto set = static_cast<PointSet>(s);
    const auto& pts = doc.Points(set);
    // The general, team and bonus containers are created even without points; the other sets get
    // one only when they have points.
    bool optional = set != PointSet::General && set != PointSet::TeamA && set != PointSet::TeamB &&
                    set != PointSet::Bonus;
    if (pts.empty() && optional) continue;  // absent containers leave the registry's list empty
    GameObject* container = GameObject::Create(PointSetContainerName(set), root.transform());
    for (size_t i = 0; i < pts.size(); ++i) {
      GameObject* p = GameObject::Create(map_parts::POINT + std::to_string(i), container->transform());
      p->transform()->SetPositionAndRotation(pts[i].position, Quaternion::Euler(0, pts[i].yaw, 0));
    }
  }
  // Created even when the document has no hidden point, so a lookup by name still finds an object;
  // it then keeps its initial position.
  GameObject* hidden = GameObject::Create(HIDDEN_POINT_NAME, root.transform());
  if (doc.hiddenPoint) hidden->transform()->SetPosition(doc.hiddenPoint->position);
}

void BuildTriggers(GameObject& root, const MapDocument& doc) {
  GameObject* group = GameObject::Create(map_parts::TRIGGERS, root.transform());
  for (const auto& t : doc.triggers) {
    // A trigger without a name is called after its tag.
    GameObject* go = GameObject::Create(t.name.empty() ? t.tag : t.name, group->transform());
    go->SetTag(t.tag);
    go->transform()->SetPositionAndRotation(t.position, Quaternion::Euler(t.rotation));
    AttachTriggerBox(*go, t.size);
  }
}

// Team 0 keeps the template's own colour, as does an entry that is not team coloured. Team 1 gets
// TeamA and any other value TeamB.
Color ObjectColor(const MapObjectEntry& e, int team) {
  if (!e.teamColored || team == 0) return e.params.color;
  return team == 1 ? palette::TeamA : palette::TeamB;
}

// For an unknown template the object stays in the scene, named and placed but without a model.
void BuildStandIn(GameObject& go, const PlacedObject& o, const MapObjectTable& table) {
  const MapObjectEntry* entry = table.Find(o.templateName);
  if (!entry) {
    Log::Warn("map object template not known: " + o.templateName);
    return;
  }
  if (!entry->tag.empty()) go.SetTag(entry->tag);
  // Works on a copy because the entry is shared by all objects of this template; only this one
  // takes the team colour.
  ModelParams p = entry->params;
  p.color = ObjectColor(*entry, o.team);
  ModelLibrary::Build(go, entry->family, entry->model, p);
}

// Hands a built placed object its document values.
void Place(GameObject& built, const PlacedObject& o) {
  // Objects without values get no component, so code that reads them must cope with PlacedValues
  // being absent.
  if (o.values.empty() && o.texts.empty()) return;
  auto* placed = built.AddComponent<PlacedValues>();
  placed->values = o.values;
  placed->texts = o.texts;
}

void BuildObjects(GameObject& root, const MapDocument& doc, const MapObjectTable& table) {
  GameObject* group = GameObject::Create(map_parts::OBJECTS, root.transform());
  for (const PlacedObject& o : doc.objects) {
    Quaternion rot = Quaternion::Euler(o.rotation);
    GameObject* go = nullptr;
    if (ObjectTemplates::Exists(o.templateName)) {
      go = ObjectTemplates::Instantiate(o.templateName, o.position, rot, [&](GameObject& built) {
        built.transform()->SetLocalScale(Vector3::Scale(built.transform()->localScale(), o.scale));
        built.transform()->SetParent(group->transform(), true);
        Place(built, o);
      });
    } else {
      go = GameObject::Create(o.templateName, group->transform());
      go->transform()->SetPositionAndRotation(o.position, rot);
      go->transform()->SetLocalScale(o.scale);
      BuildStandIn(*go, o, table);
    }
    if (go && !o.name.empty()) go->SetName(o.name);
  }
}

}  // namespace

GameObject* BuildMapScene(const MapDocument& doc, const MapObjectTable& objects) {
  // Components wake once the whole map exists (colliders get their meshes first).
  World& world = Device::Current().world();
  world.BeginBuild();
  GameObject* root = GameObject::Create(doc.mapID);
  // MapInfo holds its own copy of the document, so the scene doesn't depend on the caller keeping
  // `doc`.
  root->AddComponent<MapInfo>(doc);
  BuildStaticGeometry(*root, doc);
  BuildPoints(*root, doc);
  BuildTriggers(*root, doc);
  BuildObjects(*root, doc, objects);
  world.EndBuild();
  return root;
}

// The ground box is 1 high and centred at y = -0.5, so its top lies at 0, where the points stand.
// It spans 30 units each way, which keeps the hidden point at z = 25 above it. One point per set
// is below the minimums of CheckMapRules, so this document would not pass them.
MapDocument FallbackMapDocument(const std::string& mapID) {
  MapDocument doc;
  doc.mapID = mapID;
  doc.title = mapID;
  doc.modes = {0, 2, 3, 4};
  doc.geometry.push_back({ShapeKind::Box, {0, -0.5f, 0}, {}, {60, 1, 60}, "ground", palette::Leaf, true});
  for (auto& set : doc.points) set.push_back({{0, 0, 0}, 0});
  doc.hiddenPoint = MapPoint{{0, 0, 25}, 0};
  doc.view = {{0, 20, -30}, {0, 0, 0}, 60};
  return doc;
}

}  // namespace bf::content
