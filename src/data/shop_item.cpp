/*
 * Works out ownership and locking from the stored flag at every call, so a purchase written
 * directly to the store by LocalStore shows at once.
 */
#include "data/shop_item.h"

#include "data/data_model.h"
#include "data/preference_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"

namespace bf {

bool ShopItem::IsBought() const { return isFreeGood || PlayerPrefs::GetInt(PrefKeys::Bought(id), 0) == 1; }

void ShopItem::SetIsBought(bool value) {
  PlayerPrefs::SetInt(PrefKeys::Bought(id), value ? 1 : 0);
  PlayerPrefs::Save();
}

// Ownership wins over level; otherwise an opening level of 5 locks at level 4 and opens at 5.
bool ShopItem::IsLocked() const { return !IsBought() && DataModel::CurrentPlayerLevel() < openingLevel; }

void ShopItem::Show(bool show) {
  if (GameObject* go = gameObject()) go->SetActive(show);
}

void BootsShopItem::Show(bool show) {
  ShopItem::Show(show);
  if (GameObject* right = rightShoe.get()) right->SetActive(show);
}

}  // namespace bf
