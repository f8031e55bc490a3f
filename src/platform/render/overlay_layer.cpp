/*
 * Owns one ImGui context per layer and turns registered painters into a frame's draw data. ImGui
 * works on a global current context, so each method that touches it switches to its own and puts
 * the previous one back. Paint sets size, time and style, then runs the painters between NewFrame
 * and Render.
 */
#include "platform/render/overlay_layer.h"

#include <imgui.h>

#include <algorithm>

#include "platform/core/device.h"
#include "platform/render/render_quality.h"
#include "platform/render/ui_fonts.h"

namespace bf {

namespace {
// Restores whichever interface context was current (several devices share the process).
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(c);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};
}  // namespace

OverlayLayer::OverlayLayer() {
  ImFontAtlas& atlas = UiFonts::Atlas();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  // The atlas is passed in, so the context borrows it and destroying the context leaves the fonts
  // alive.
  context_ = ImGui::CreateContext(&atlas);
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null file names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.FontDefault = UiFonts::Regular();
  ImGui::SetCurrentContext(previous);
}

OverlayLayer::~OverlayLayer() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(context_);
  // A context that was current when destroyed must not be made current again.
  if (previous != context_) ImGui::SetCurrentContext(previous);
}

OverlayLayer& OverlayLayer::Current() { return Device::Current().Get<OverlayLayer>(); }

int OverlayLayer::AddPainter(int order, Painter painter) {
  painters_.push_back({nextId_, order, std::move(painter)});
  // A stable sort keeps painters of equal order in the order they were added.
  std::stable_sort(painters_.begin(), painters_.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return nextId_++;
}

void OverlayLayer::RemovePainter(int id) {
  std::erase_if(painters_, [id](const Entry& e) { return e.id == id; });
}

ImDrawData* OverlayLayer::Paint(int width, int height, float dt) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
  // ImGui needs a positive time step, so zero or less becomes 1/60 s.
  io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
  // Without the soft fringe a shape is half the triangles: what a weak device wants.
  ImGuiStyle& style = ImGui::GetStyle();
  style.AntiAliasedFill = style.AntiAliasedLines = RenderQuality::Current().settings().smoothInterface;
  ImGui::NewFrame();
  OverlayFrame frame{ImGui::GetBackgroundDrawList(), width, height};
  // Changes therefore show from the next frame; a painter removed midway still runs in this one.
  auto copy = painters_;  // a painter may add or remove painters
  for (auto& e : copy) e.painter(frame);
  ImGui::Render();
  return ImGui::GetDrawData();
}

}  // namespace bf
