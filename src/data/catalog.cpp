#include "data/catalog.h"

namespace bf {

const std::string& CatalogTemplate::shopId() const {
  static const std::string none;
  return shopItem ? shopItem->id : none;
}

}  // namespace bf
