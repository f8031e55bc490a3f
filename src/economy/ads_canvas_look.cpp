#include "economy/ads_canvas_look.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/model_kit.h"
#include "content/palette.h"

namespace bf::ads_canvas_look {

namespace {

using K = content::ShapeKind;
namespace palette = content::palette;

// One stroke of a block letter on a grid five cells tall (three wide, W five), from its lower
// left.
struct Stroke {
  int x, y, w, h;
};

std::vector<Stroke> LetterStrokes(char c) {
  switch (c) {
    case 'B':
      return {{0, 0, 1, 5}, {1, 4, 1, 1}, {1, 2, 1, 1}, {1, 0, 1, 1}, {2, 3, 1, 1}, {2, 1, 1, 1}};
    case 'R':
      return {{0, 0, 1, 5}, {1, 4, 1, 1}, {2, 3, 1, 1}, {1, 2, 1, 1}, {2, 0, 1, 2}};
    case 'A':
      return {{0, 0, 1, 4}, {2, 0, 1, 4}, {1, 4, 1, 1}, {1, 2, 1, 1}};
    case 'W':
      return {{0, 1, 1, 4}, {1, 0, 1, 1}, {2, 1, 1, 2}, {3, 0, 1, 1}, {4, 1, 1, 4}};
    case 'L':
      return {{0, 0, 1, 5}, {1, 0, 2, 1}};
    case 'F':
      return {{0, 0, 1, 5}, {1, 4, 2, 1}, {1, 2, 1, 1}};
    case 'I':
      return {{0, 4, 3, 1}, {1, 1, 1, 3}, {0, 0, 3, 1}};
    case 'E':
      return {{0, 0, 1, 5}, {1, 4, 2, 1}, {1, 2, 1, 1}, {1, 0, 2, 1}};
    case 'D':
      return {{0, 0, 1, 5}, {1, 4, 1, 1}, {1, 0, 1, 1}, {2, 1, 1, 3}};
    default:
      return {};
  }
}

int LetterWidth(char c) {
  int width = 0;
  for (const Stroke& s : LetterStrokes(c)) width = std::max(width, s.x + s.w);
  return width;
}

// One face of the board; `side` is +1 for the front (+z) and -1 for the back. Seen from in front
// of it, a face's right is local -x on the front and +x on the back, so the picture is laid out
// along that direction and reads the right way round from both sides.
class Face {
 public:
  Face(GameObject& root, int side) : root_(root), side_(static_cast<float>(side)) {}

  // A flat slab `depth` in front of the board's surface.
  void Slab(const char* name, Vector2 at, Vector2 size, float depth, Color color, K kind = K::Box) {
    Vector3 position{-side_ * at.x, BOARD_CENTER.y + at.y, side_ * (0.1f + depth)};
    content::AddPart(root_, name, {kind, position, {size.x, size.y, 0.04f}, color});
  }

  void Title(std::string_view text, float cell, Vector2 centre) {
    int cells = -1;  // no gap after the last letter
    for (char c : text) cells += LetterWidth(c) + 1;
    float left = centre.x - static_cast<float>(cells) * cell / 2;
    for (char c : text) {
      for (const Stroke& s : LetterStrokes(c)) {
        Vector2 at{left + (s.x + s.w * 0.5f) * cell, centre.y + (s.y + s.h * 0.5f - 2.5f) * cell};
        Slab("Letter", at, {s.w * cell, s.h * cell}, 0.09f, palette::Ink);
      }
      left += static_cast<float>(LetterWidth(c) + 1) * cell;
    }
  }

  void Chicken(float x, Color body, float size) {
    float y = -1.05f + size * 0.5f;
    Slab("Chicken", {x, y}, {size, size}, 0.08f, body, K::Sphere);
    Slab("Comb", {x - size * 0.1f, y + size * 0.5f}, {size * 0.35f, size * 0.25f}, 0.1f, palette::Tomato,
         K::Sphere);
    Slab("Beak", {x + size * 0.55f, y + size * 0.05f}, {size * 0.3f, size * 0.18f}, 0.1f, palette::Sun,
         K::Sphere);
    Slab("Eye", {x + size * 0.22f, y + size * 0.18f}, {size * 0.13f, size * 0.13f}, 0.11f, palette::Ink,
         K::Sphere);
  }

  void Picture() {
    Slab("PosterSky", {0, 0}, {7.0f, 3.4f}, 0.0f, palette::Sky);
    Slab("PosterGrass", {0, -1.3f}, {7.0f, 0.8f}, 0.02f, palette::Leaf);
    Slab("PosterSun", {2.9f, 1.3f}, {0.6f, 0.6f}, 0.02f, palette::Sun, K::Sphere);
    Slab("Band", {-0.2f, 0.4f}, {6.0f, 1.0f}, 0.04f, palette::Sun);
    Slab("BandShadow", {-0.12f, 0.32f}, {6.0f, 1.0f}, 0.03f, palette::Orange);
    Title("BRAWLFIELD", 0.14f, {-0.2f, 0.4f});
    Chicken(-2.2f, palette::Snow, 0.7f);
    Chicken(-0.6f, palette::Sun, 0.6f);
    Chicken(0.9f, palette::Orange, 0.5f);
  }

 private:
  GameObject& root_;
  float side_;
};

}  // namespace

void Build(GameObject& root) {
  float legX = BOARD_SIZE.x * 0.35f;
  float legHeight = BOARD_CENTER.y - BOARD_SIZE.y * 0.5f + 0.3f;
  for (float x : {-legX, legX})
    content::AddPart(root, "Leg",
                     {K::Box, {x, legHeight * 0.5f, 0}, {0.3f, legHeight, 0.3f}, palette::Steel});
  content::AddPart(root, "Board",
                   {K::Box, BOARD_CENTER, {BOARD_SIZE.x, BOARD_SIZE.y, 0.2f}, palette::Charcoal});
  for (int side : {1, -1}) Face(root, side).Picture();
}

}  // namespace bf::ads_canvas_look
