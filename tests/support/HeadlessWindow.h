#pragma once
// A fixture for tests of controls: one top-level windowed control, 200 x 100 in clBtnFace, on
// the headless platform. Controls go into `top`; Show makes the windows and paints.
#include "kt/controls/Controls.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::testing_support {

class HeadlessWindowTest : public testing::Test {
protected:
    void SetUp() override {
        platform.SetPixelsPerInch(96); // whatever KT_SCALE the shell has
        TWindowSystem::Instance().SetPlatform(&platform);
        top = std::make_unique<TWinControl>(nullptr);
        top->SetBounds(0, 0, 200, 100);
        top->SetColor(clBtnFace);
    }
    void TearDown() override {
        top.reset();
        TWindowSystem::Instance().SetPlatform(nullptr);
    }
    void Show() {
        top->HandleNeeded();
        Pump();
    }
    // Handles the queued input and paints what is pending.
    void Pump() { TEventLoop::Instance().ProcessMessages(); }
    WindowId Window() { return top->Host()->Window(); }

    HeadlessPlatform platform;
    std::unique_ptr<TWinControl> top;
};

} // namespace kt::testing_support
