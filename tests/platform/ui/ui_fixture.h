// A headless device with a 1280x720 screen and one canvas, for interface tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_system.h"

namespace bf::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720, false);
    canvas = ui::CreateCanvas("Canvas");
    root = canvas->transform();
  }
  void Layout() { Canvas::ForceUpdateCanvases(); }
  Device device;
  Device::Scope scope{device};
  GameObject* canvas = nullptr;
  Transform* root = nullptr;
};

}  // namespace bf::test
