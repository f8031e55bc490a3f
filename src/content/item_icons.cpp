/*
 * Turns a catalog item into a texture by building its model on a temporary object, rendering that
 * and destroying it again. Get first looks in a cache held by the current device and stores
 * whatever Draw returns, so drawing an id is attempted once per device.
 */
#include "content/item_icons.h"

#include <unordered_map>

#include "content/item_models.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/render/icon_renderer.h"

namespace bf::content {

namespace {

struct IconCache {
  std::unordered_map<std::string, TextureId> textures;
  int drawn = 0;
};

IconCache& Cache() { return Device::Current().Get<IconCache>(); }

bool IsClothing(ModelFamily family) {
  return family == ModelFamily::Hat || family == ModelFamily::Eyes || family == ModelFamily::Beak ||
         family == ModelFamily::Shoes;
}

// Far below every map, so that nothing the model carries meets the scene while it is drawn.
constexpr Vector3 ICON_STAGE{0.0f, -5000.0f, 0.0f};

TextureId Draw(const std::string& id) {
  const ItemModel* model = ItemModels::Default().Find(id);
  if (!model || !IconRenderer::Available()) return 0;
  GameObject* subject = GameObject::Create("Icon_" + id);
  subject->transform()->SetPosition(ICON_STAGE);
  // Clothing goes straight to the model library, because ItemModels::Build would put it on a whole
  // rooster.
  bool built = IsClothing(model->family)
                   ? ModelLibrary::Build(*subject, model->family, model->model, model->params, id)
                   : ItemModels::Default().Build(*subject, id);
  TextureId texture = built ? IconRenderer::Render(*subject, ItemIcons::SIZE) : 0;
  // Runs whether or not building worked, so no subject is left standing on the icon stage.
  Device::Current().world().DestroyImmediate(subject);
  return texture;
}

}  // namespace

TextureId ItemIcons::Get(const std::string& id) {
  IconCache& cache = Cache();
  auto it = cache.textures.find(id);
  if (it != cache.textures.end()) return it->second;
  TextureId texture = Draw(id);
  // Zero is cached below but not counted, so DrawnCount covers real textures only.
  if (texture) ++cache.drawn;
  cache.textures.emplace(id, texture);
  return texture;
}

int ItemIcons::DrawnCount() { return Cache().drawn; }

}  // namespace bf::content
