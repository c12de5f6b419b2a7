#pragma once
// What the panel tests share: a panel in a headless window, a log of its OnChange events, and
// a bitmap font with round label metrics (ascent 11, "State" 25 pixels wide, "1" 7 and the
// other digits 6 wide, every glyph a solid block from the baseline to the ascent).
#include "kt/ktswitch/ktRotarySwitch.h"
#include "support/HeadlessWindow.h"

#include "kt/graphics/Bitmap.h"
#include "kt/graphics/FontFace.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kt::panel_test {

inline const char* const kMetricsFont = "Panel Metrics";

// Every OnChange, with the Setting that the handler saw.
class TChangeLog : public TObject {
public:
    std::vector<std::string> settings;
    std::vector<TObject*> senders;
    void Change(TObject* sender) {
        senders.push_back(sender);
        settings.push_back(static_cast<TktRotarySwitchPanel*>(sender)->Setting());
    }
    TNotifyEvent Event() { return TNotifyEvent::Make(this, &TChangeLog::Change); }
    void Clear() {
        settings.clear();
        senders.clear();
    }
};

// A panel made by code at (10, 10) in a 640 x 240 window, its OnChange logged; shown by Show().
class PanelTest : public testing_support::HeadlessWindowTest {
protected:
    void SetUp() override {
        HeadlessWindowTest::SetUp();
        RegisterFontFile(kMetricsFont, std::string(KT_FIXTURES) + "/panel-metrics-font.bdf");
        top->SetBounds(0, 0, 640, 240);
        panel = NewComponent<TktRotarySwitchPanel>(top.get());
        panel->SetName("Panel1");
        panel->SetLeft(10);
        panel->SetTop(10);
        panel->SetParent(top.get());
        panel->OnChange = log.Event();
    }
    void TearDown() override {
        HeadlessWindowTest::TearDown();
        UnregisterFontFile(kMetricsFont);
    }
    // The label font with the round metrics.
    void UseMetricsFont() {
        panel->Labels().Font().SetName(kMetricsFont);
        panel->Labels().Font().SetHeight(13);
    }
    // The demo's panel: eight hexadecimal switches of 30 x 50 at "104A022F".
    void MakeDemoPanel() {
        panel->SetNumSwitches(8);
        panel->Switches().SetSwitchMode(smHexadecimal);
        panel->SetSetting("104A022F");
    }
    std::vector<int> Positions() const {
        std::vector<int> p;
        for (int i = 0; i < panel->SwitchCount(); ++i)
            p.push_back(panel->Switch(i)->Position());
        return p;
    }
    void ClickSwitch(int index, MouseButtonId button) {
        const TPoint p = panel->Switch(index)->ClientToWindow({10, 20});
        platform.Click(Window(), button, p.X, p.Y);
        Pump();
    }
    // The panel's pixels as the window shows them.
    std::unique_ptr<TBitmap> ShotOf(const TControl& c) const {
        const PixelView v = platform.Pixels(top->Host()->Window());
        auto shot = std::make_unique<TBitmap>();
        TBitmap& b = *shot;
        b.SetPixelFormat(pf24bit);
        b.SetSize(c.Width(), c.Height());
        for (int y = 0; y < b.Height(); ++y)
            std::copy_n(v.Data + size_t(c.Top() + y) * size_t(v.Stride) + size_t(c.Left()) * 3,
                        size_t(b.Width()) * 3, b.ScanLine(y));
        return shot;
    }
    std::unique_ptr<TBitmap> Shot() const { return ShotOf(*panel); }

    TChangeLog log;
    TktRotarySwitchPanel* panel = nullptr;
};

} // namespace kt::panel_test
