// Keeps the floating name tags of a crowded view apart: tags that overlap move up, one above
// the other, the nearer character's tag keeping its place; and every tag stays inside the band
// of the screen the HUD leaves free.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bf {

struct TagBox {
  Vector2 bottom;  // the tag's pivot: the middle of its lower edge, interface units
  Vector2 size;
  float distance = 0.0f;  // from the camera: the nearest keeps its place
};

// Moves the tags in place; `floor` and `ceiling` bound the tags' pivots and tops.
void SpreadTags(std::vector<TagBox>& tags, float floor, float ceiling);
bool TagsOverlap(const TagBox& a, const TagBox& b);

}  // namespace bf
