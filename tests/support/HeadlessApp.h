#pragma once
// A fixture for tests of forms: the application runs on a fresh headless platform of 96 pixels
// per inch, and every form it made is freed after the test.
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::testing_support {

class HeadlessAppTest : public testing::Test {
protected:
    void SetUp() override {
        auto headless = std::make_unique<HeadlessPlatform>();
        headless->SetPixelsPerInch(96); // whatever KT_SCALE the shell has
        platform = headless.get();
        Application->SetPlatform(std::move(headless));
    }
    void TearDown() override { Application->DestroyForms(); }
    void ShowAndPump(TForm* f) {
        f->Show();
        Application->ProcessMessages();
    }
    WindowId Window(TForm* f) { return f->Host()->Window(); }

    HeadlessPlatform* platform = nullptr; // owned by the application
};

} // namespace kt::testing_support
