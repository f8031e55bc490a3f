/*
 * Paints shapes through UiPainter inside an OverlayLayer frame and checks the geometry and
 * commands left in Dear ImGui's draw data; no pixels are compared. PaintFrame installs one
 * painting callback and returns the frame's data, which the tests reduce to texture ids, triangle
 * counts or areas. Each result is taken from the data before the next frame is painted.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/device.h"
#include "platform/render/overlay_layer.h"
#include "platform/render/render_backend.h"
#include "platform/render/ui_fonts.h"
#include "platform/ui/ui_painter.h"

namespace bf {
namespace {

class PainterTest : public ::testing::Test {
 protected:
  // One interface frame painted by `paint` at the given curve detail.
  ImDrawData* PaintFrame(float curveDetail, const std::function<void(UiPainter&)>& paint) {
    OverlayLayer& layer = OverlayLayer::Current();
    // Drops the callback of the previous call, so that a test painting several frames counts just
    // the newest shapes; 0 means none was added yet.
    if (painter_) layer.RemovePainter(painter_);
    // Captures by value because the layer keeps the callback after this function returns, when the
    // reference to `paint` may no longer be valid.
    painter_ = layer.AddPainter(0, [=](OverlayFrame& f) {
      UiPainter p(f.drawList, f.height, curveDetail);
      p.SetSpace(Affine2D(), 1.0f);
      paint(p);
    });
    return layer.Paint(1280, 720, 1.0f / 60.0f);
  }

  static size_t Triangles(ImDrawData* data) {
    size_t indices = 0;
    for (int n = 0; n < data->CmdListsCount; ++n)
      indices += static_cast<size_t>(data->CmdLists[n]->IdxBuffer.Size);
    return indices / 3;
  }

  Device device;
  // Declared after the device, so it ends before the device it refers to.
  Device::Scope scope{device};
  int painter_ = 0;
};

TEST_F(PainterTest, ShapesReadNoTextureWhileTextKeepsTheFontAtlas) {
  const auto flat = reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(FLAT_SHAPES));
  ImDrawData* data = PaintFrame(1.0f, [](UiPainter& p) {
    p.FillRoundedRect({10, 10, 200, 60}, 20, IM_COL32(200, 50, 50, 255));
    p.Text(UiFonts::Regular(), 24, {20, 60}, IM_COL32_WHITE, "FIRE", nullptr);
    p.StrokeEllipse({300, 300, 100, 100}, 3, IM_COL32_BLACK);
    p.FillPie({500, 300, 80, 80}, 0, 270, true, IM_COL32(0, 200, 0, 255));
  });
  ASSERT_EQ(data->CmdListsCount, 1);
  // Commands without elements draw nothing and are left out, so they cannot upset the count.
  std::vector<ImTextureID> textures;
  for (const ImDrawCmd& cmd : data->CmdLists[0]->CmdBuffer)
    if (cmd.ElemCount > 0) textures.push_back(cmd.TextureId);
  // The rounded box, the text, then the outline and the pie merged into one flat command.
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[0], flat);
  EXPECT_EQ(textures[1], ImTextureID{});
  EXPECT_EQ(textures[2], flat);
}

TEST_F(PainterTest, LowCurveDetailDrawsRoundShapesWithAboutHalfTheTriangles) {
  auto shapes = [](UiPainter& p) {
    p.FillEllipse({100, 100, 180, 180}, IM_COL32_WHITE);
    p.FillRoundedRect({400, 100, 200, 64}, 32, IM_COL32_WHITE);
    p.FillPie({700, 100, 90, 90}, 0, 360, true, IM_COL32_WHITE);
  };
  size_t full = Triangles(PaintFrame(1.0f, shapes));
  size_t low = Triangles(PaintFrame(0.5f, shapes));
  // Multiplies before dividing to keep the integer limits fine: 200 triangles at full detail allow
  // 81 to 119 at half.
  EXPECT_LT(low, full * 6 / 10);
  EXPECT_GT(low, full * 4 / 10);
  // Small shapes keep enough segments to stay round.
  size_t dot = Triangles(PaintFrame(0.5f, [](UiPainter& p) { p.FillEllipse({0, 0, 8, 8}, IM_COL32_WHITE); }));
  EXPECT_GE(dot, 6u);
}

TEST_F(PainterTest, OffsetBandCoversWhatShowsOfTheMovedCopyBesideTheShape) {
  // Adds up triangle areas as half the absolute cross product, so winding does not matter, but
  // overlapping triangles count twice. A 200x5 strip is two triangles of 500 each.
  auto area = [](ImDrawData* data) {
    const ImDrawList* list = data->CmdLists[0];
    float sum = 0;
    for (int i = 0; i + 2 < list->IdxBuffer.Size; i += 3) {
      ImVec2 a = list->VtxBuffer[list->IdxBuffer[i]].pos, b = list->VtxBuffer[list->IdxBuffer[i + 1]].pos,
             c = list->VtxBuffer[list->IdxBuffer[i + 2]].pos;
      sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
  };
  // Expected areas are side length times the offset across that side, summed over the sides facing
  // the move: {-3, 2} gives 200 * 2 + 60 * 3 = 580.
  struct Case {
    Vector2 offset;
    float expected;  // pixels: the strips beside the 200 x 60 box the copy sticks out into
  };
  for (const Case& c :
       {Case{{0, -5}, 200 * 5}, Case{{4, -5}, 200 * 5 + 60 * 4}, Case{{-3, 2}, 200 * 2 + 60 * 3}}) {
    ImDrawData* data = PaintFrame(0.5f, [&](UiPainter& p) {
      std::vector<Vector2> outline;
      p.Outline({100, 100, 200, 60}, 0, false, outline);
      p.FillOffsetBand(outline, c.offset, IM_COL32(0, 0, 0, 80));
    });
    EXPECT_NEAR(area(data), c.expected, 1.0f) << c.offset.x << "," << c.offset.y;
  }
  // A round shape's band hugs its rim: far fewer pixels than a whole shadow.
  ImDrawData* data = PaintFrame(0.5f, [](UiPainter& p) {
    std::vector<Vector2> outline;
    p.Outline({0, 0, 180, 180}, 0, true, outline);
    p.FillOffsetBand(outline, {0, -5}, IM_COL32(0, 0, 0, 80));
  });
  // Diameter times offset gives 900, against about 25447 for the whole disc. The wider tolerance
  // leaves room for a rim made of straight segments.
  EXPECT_NEAR(area(data), 180 * 5, 40.0f);
}

}  // namespace
}  // namespace bf
