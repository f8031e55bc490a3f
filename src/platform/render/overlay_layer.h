// The device's interface drawing context (a Dear ImGui context over the shared fonts). Each
// drawn frame the widget tree and the immediate-mode overlay paint into its draw list; the
// backend then draws the result over the 3D view.
#pragma once

#include <functional>
#include <vector>

struct ImDrawList;
struct ImDrawData;
struct ImGuiContext;

namespace bf {

struct OverlayFrame {
  ImDrawList* drawList = nullptr;
  int width = 0, height = 0;  // pixels
};

class OverlayLayer {
 public:
  using Painter = std::function<void(OverlayFrame&)>;
  OverlayLayer();
  ~OverlayLayer();
  OverlayLayer(const OverlayLayer&) = delete;
  OverlayLayer& operator=(const OverlayLayer&) = delete;

  static OverlayLayer& Current();

  // Painters run in order of `order` (the widget tree at 0, the immediate overlay at 100).
  int AddPainter(int order, Painter painter);
  void RemovePainter(int id);

  // Runs every painter into a fresh frame; the result stays valid until the next call.
  ImDrawData* Paint(int width, int height, float dt);

 private:
  struct Entry {
    int id, order;
    Painter painter;
  };
  ImGuiContext* context_ = nullptr;
  std::vector<Entry> painters_;
  int nextId_ = 1;
};

}  // namespace bf
