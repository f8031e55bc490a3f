/*
 * Checks where anchored rectangles, scroll-view contents and pointer hits land on the fixture's
 * 1280x720 canvas. Each test builds widgets under root, changes their fields, calls Layout() and
 * then reads screen rectangles or casts a ray, so a new step that changes geometry needs its own
 * Layout() before the next reading. Expected positions are screen pixels, with y growing upwards
 * from the bottom left.
 */
#include "ui_fixture.h"

namespace bf {
namespace {

using test::UiFixture;
using LayoutTest = UiFixture;

// Allows a twentieth of a pixel in each component, since edges such as 220 * sqrt(2) are not exact
// in float.
void ExpectRect(const Rect& r, const Rect& want) {
  EXPECT_NEAR(r.x, want.x, 0.05f);
  EXPECT_NEAR(r.y, want.y, 0.05f);
  EXPECT_NEAR(r.width, want.width, 0.05f);
  EXPECT_NEAR(r.height, want.height, 0.05f);
}

TEST_F(LayoutTest, AnchorsHoldTheirCornersAtTwoResolutions) {
  RectTransform* topRight = ui::CreateRect(root, "TopRight");
  // The right edge stays 20 units inside the corner, so the left edge is 220 units from it: 1060
  // on a 1280 screen, 1920 - 330 = 1590 at scale 1.5.
  topRight->Place({1, 1}, {-20, -20}, {200, 100});
  RectTransform* bar = ui::CreateRect(root, "BottomBar");
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  bar->pivot = {0.5f, 0};
  // The anchors span the whole width, so -40 is added to the parent's width, 20 off each side with
  // the pivot in the middle. Vertically the anchors coincide, and 80 is the height itself.
  bar->sizeDelta = {-40, 80};
  bar->anchoredPosition = {0, 10};
  RectTransform* full = ui::CreateRect(root, "Full");
  full->Stretch();

  struct Case {
    int w, h;
    // Equal matching gives the geometric mean of both ratios: 2560x720 is 2 times the width and 1
    // time the height, so sqrt(2 * 1).
    float scale;
  };
  // The reference is 1280x720, matching width and height half each.
  for (Case c : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}, Case{2560, 720, std::sqrt(2.0f)}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetResolution(c.w, c.h, false);
    Layout();
    float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s, 1e-4);
    ExpectRect(topRight->screenRect(), {W - 220 * s, H - 120 * s, 200 * s, 100 * s});
    ExpectRect(bar->screenRect(), {20 * s, 10 * s, W - 40 * s, 80 * s});
    ExpectRect(full->screenRect(), {0, 0, W, H});
  }
}

TEST_F(LayoutTest, ChildrenSitInTheirParentsRectangleWithPivotScaleAndRotation) {
  RectTransform* panel = ui::CreateRect(root, "Panel");
  panel->Place({0.5f, 0.5f}, {100, 0}, {400, 300});
  RectTransform* child = ui::CreateRect(panel->transform(), "Child");
  child->Place({0, 0}, {10, 10}, {50, 50});
  Layout();
  // The panel's centre is at 640 + 100 = 740, its lower left corner at (540, 210); the child
  // starts 10 units in from that corner, not from the screen's.
  ExpectRect(child->screenRect(), {640 - 100 + 10, 360 - 150 + 10, 50, 50});
  // Scaling works about the pivot: the centre stays at (740, 360) while both sides double.
  panel->transform()->SetLocalScale({2, 2, 1});
  Layout();
  ExpectRect(panel->screenRect(), {740 - 400, 360 - 300, 800, 600});
  panel->transform()->SetLocalScale({1, 1, 1});
  panel->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  Layout();
  // For a turned panel this is the upright box around it, so 400x300 reads as 300x400.
  Rect r = panel->screenRect();
  EXPECT_NEAR(r.width, 300, 0.1f);
  EXPECT_NEAR(r.height, 400, 0.1f);
  // After the turn the panel reaches 200 up and 150 sideways from its centre. Without the rotation
  // both answers would be the other way round.
  EXPECT_TRUE(panel->ContainsScreenPoint({740, 360 + 190}));
  EXPECT_FALSE(panel->ContainsScreenPoint({740 + 190, 360}));
}

TEST_F(LayoutTest, OffsetsAndSizeWithAnchorsAgree) {
  RectTransform* rt = ui::CreateRect(root, "R");
  rt->Stretch();
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  Layout();
  // The offsets are measured inwards from opposite corners: 10 + 30 = 40 comes off the width and
  // 20 + 40 = 60 off the height.
  ExpectRect(rt->screenRect(), {10, 20, 1280 - 40, 720 - 60});
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  Layout();
  EXPECT_NEAR(rt->rect().width, 500, 1e-3);
}

TEST_F(LayoutTest, ListsAndGridsPlaceRowsAndSizeTheirContent) {
  ScrollRect* list = ui::CreateScrollView(root, "List", ui::ListLayout::Vertical);
  RectTransform* content = list->content.get();
  for (int i = 0; i < 5; ++i)
    ui::CreateRect(content->transform(), "Row" + std::to_string(i))->sizeDelta = {0, 40};
  ScrollRect* grid = ui::CreateScrollView(root, "Grid", ui::ListLayout::Grid);
  grid->GetComponent<RectTransform>()->anchoredPosition = {0, -400};
  for (int i = 0; i < 7; ++i) ui::CreateRect(grid->content->transform(), "Cell" + std::to_string(i));
  Layout();
  // Rows: padding 8, height 40, spacing 8, as wide as the content minus padding.
  EXPECT_NEAR(content->rect().height, 8 + 5 * 40 + 4 * 8 + 8, 1e-3);
  Rect first = ui::ScreenRect(ui::Find<RectTransform>("Row0")->gameObject());
  Rect second = ui::ScreenRect(ui::Find<RectTransform>("Row1")->gameObject());
  // Later rows lie lower and y grows upwards, so the first row has the larger y, by one height and
  // one gap: 40 + 8.
  EXPECT_NEAR(first.y - second.y, 48, 1e-3);
  EXPECT_NEAR(first.width, content->rect().width - 16, 1e-3);
  // The grid viewport is 348 wide: three 100-wide cells with spacing 8 fit in a row.
  Rect c0 = ui::ScreenRect(ui::Find<RectTransform>("Cell0")->gameObject());
  Rect c2 = ui::ScreenRect(ui::Find<RectTransform>("Cell2")->gameObject());
  Rect c3 = ui::ScreenRect(ui::Find<RectTransform>("Cell3")->gameObject());
  // Two steps of 100 + 8. The fourth cell then wraps back to the first column, one such step
  // lower.
  EXPECT_NEAR(c2.x - c0.x, 216, 1e-3);
  EXPECT_NEAR(c3.x, c0.x, 1e-3);
  EXPECT_NEAR(c0.y - c3.y, 108, 1e-3);
  // Seven cells at three to a row need three rows, the last holding a single cell.
  EXPECT_NEAR(grid->content->rect().height, 8 + 3 * 100 + 2 * 8 + 8, 1e-3);
}

TEST_F(LayoutTest, HitsFollowPaintOrderSortingAndGroups) {
  Image* back = ui::CreateImage(root, "Back", Color::white());
  back->rectTransform()->sizeDelta = {400, 400};
  Image* front = ui::CreateImage(root, "Front", Color::white());
  front->rectTransform()->sizeDelta = {100, 100};
  Layout();
  auto& ui = UiSystem::Current();
  EXPECT_EQ(ui.Raycast({640, 360}), front->gameObject());
  // Both images are centred: the back one covers x from 440 to 840, the front one 590 to 690, so
  // 790 meets just the back one.
  EXPECT_EQ(ui.Raycast({640 + 150, 360}), back->gameObject());
  EXPECT_EQ(ui.Raycast({10, 10}), nullptr);
  front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Layout();
  EXPECT_EQ(ui.Raycast({640, 360}), back->gameObject());
  GameObject* overlay = ui::CreateCanvas("Overlay", {1280, 720}, 5);
  Image* top = ui::CreateImage(overlay->transform(), "Top", Color::white());
  top->rectTransform()->Stretch();
  Layout();
  EXPECT_EQ(ui.Raycast({640, 360}), top->gameObject());
  overlay->SetActive(false);
  Layout();
  // The hit goes to the back image because the front one's group still lets rays through.
  EXPECT_EQ(ui.Raycast({640, 360}), back->gameObject());
}

TEST_F(LayoutTest, MasksClipHits) {
  ScrollRect* list = ui::CreateScrollView(root, "List", ui::ListLayout::Vertical);
  for (int i = 0; i < 20; ++i) {
    Image* row = ui::CreateImage(list->content->transform(), "Row" + std::to_string(i), Color::white());
    row->rectTransform()->sizeDelta = {0, 50};
  }
  Layout();
  GameObject* last = ui::Find<Image>("Row19")->gameObject();
  Vector2 p = ui::ScreenCenter(last);  // far below the viewport
  // The ray goes through the row's own centre, yet must not report it; whatever else it finds, or
  // nothing, is accepted.
  EXPECT_NE(UiSystem::Current().Raycast(p), last);
}

}  // namespace
}  // namespace bf
