#include "ui/tag_spread.h"

#include <algorithm>
#include <numeric>

namespace bf {

namespace {
constexpr float GAP = 2.0f;  // interface units between stacked tags
}  // namespace

bool TagsOverlap(const TagBox& a, const TagBox& b) {
  const float eps = 0.01f;
  bool across = std::abs(a.bottom.x - b.bottom.x) < (a.size.x + b.size.x) * 0.5f - eps;
  bool along = a.bottom.y < b.bottom.y + b.size.y - eps && b.bottom.y < a.bottom.y + a.size.y - eps;
  return across && along;
}

void SpreadTags(std::vector<TagBox>& tags, float floor, float ceiling) {
  for (TagBox& t : tags) t.bottom.y = std::clamp(t.bottom.y, floor, std::max(floor, ceiling - t.size.y));
  std::vector<size_t> order(tags.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return tags[a].distance < tags[b].distance; });
  // Each tag in turn, nearest first, climbs above every placed tag it meets until it meets none.
  for (size_t k = 0; k < order.size(); ++k) {
    TagBox& t = tags[order[k]];
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t j = 0; j < k; ++j) {
        const TagBox& placed = tags[order[j]];
        if (!TagsOverlap(t, placed)) continue;
        t.bottom.y = placed.bottom.y + placed.size.y + GAP;
        moved = true;
      }
    }
  }
}

}  // namespace bf
