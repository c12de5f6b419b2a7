// The toolkit-neutral half of the Qt, GTK and FLTK widgets: one scale rule for every toolkit
// (a widget shows what a form read at its ratio shows), refused writes that change nothing, and
// nothing of ours raising into a toolkit's loop.
#include "kt/forms/Application.h"
#include "kt/forms/Timer.h"
#include "kt/hosted/HostScale.h"
#include "kt/hosted/HostSurface.h"
#include "kt/hosted/HostedPanel.h"
#include "kt/hosted/HostedSwitch.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <thread>

using namespace kt;

namespace {

struct Toolkit : ToolkitHost {
    Toolkit() : ToolkitHost("the test widgets") {}
    std::vector<std::string> warnings;
    void Warning(const std::string& text) override { warnings.push_back(text); }
    void ScheduleTimer(TimePoint) override {}
};

struct Surface : HostSurface {
    using HostSurface::HostSurface;
    void Repaint(WindowId, std::span<const PlatformRect>) override {}
};

struct CountingPanel : HostedPanel {
    using HostedPanel::HostedPanel;
    int changes = 0;
    void Changed(const std::string&) override { ++changes; }
};

class Hosted : public testing::Test {
protected:
    void SetUp() override { Application->SetPlatform(nullptr); }
    void TearDown() override {
        Application->SetPlatform(nullptr);
        Platform::Install({});
    }
    Toolkit toolkit;
};

TEST(HostScale, SizesScaleAsAFormReadAtTheRatiosResolution) {
    for (const char* text : {"1", "1.25", "1.5", "2", "3"}) {
        const HostScale scale(std::stod(text));
        const int ppi = *PixelsPerInchOfScale(text); // KT_SCALE's measure, as form-render has it
        EXPECT_EQ(scale.PixelsPerInch(), ppi) << text;
        for (int v : {0, 1, 2, 3, 5, 7, 8, 13, 30, 50, -7, 32767})
            EXPECT_EQ(scale.Scaled(v), MulDiv(v, ppi, kBasePixelsPerInch)) << text << " " << v;
    }
    // Too large at 1 stays too large: no wrapping round to a small size (3 x this is 2^32 + 2).
    EXPECT_EQ(HostScale(3).Scaled(1431655766), INT_MAX);
    EXPECT_EQ(HostScale(3).Scaled(-1431655766), INT_MIN);
    EXPECT_EQ(HostScale(2).Scaled(INT_MAX), INT_MAX);
    for (double nonsense : {0.0, -2.0, std::nan("")})
        EXPECT_EQ(HostScale(nonsense), HostScale(1));
}

TEST(HostScale, DeviceAndLogicalPixels) {
    const HostScale s(1.5);
    EXPECT_EQ(s.ToDevice(31), 47); // 46.5, half away from zero
    EXPECT_EQ(s.ToDevice(0), 1);
    EXPECT_EQ(s.ToLogical(47), 32); // covers all 47 device pixels
    EXPECT_EQ(s.ToLogical(PlatformRect{1, 1, 1, 1}), (PlatformRect{0, 0, 2, 2}));
    EXPECT_EQ(s.ToLogical(PlatformRect{3, 6, 3, 3}), (PlatformRect{2, 4, 2, 2}));
    // A pointer just left of the widget is outside it, not on its first column.
    EXPECT_EQ(s.PointToDevice(-0.4), -1);
    EXPECT_EQ(s.PointToDevice(10.9), 16);
}

// The panel a widget shows at a ratio is the one a form read at that resolution holds.
TEST_F(Hosted, AtEachRatioThePanelIsTheOneAFormReadThereHolds) {
    for (double ratio : {1.0, 1.5, 2.0}) {
        CountingPanel hosted(toolkit, "Panel");
        ASSERT_TRUE(hosted.Open());
        hosted.Show();
        hosted.Rescale(HostScale(ratio));
        ASSERT_TRUE(hosted.Write("Panel", [] {})); // as a widget does once shown

        TForm form(nullptr);
        form.SetBorderStyle(TFormBorderStyle::bsNone);
        auto* read = NewComponent<TktRotarySwitchPanel>(&form);
        read->SetParent(&form);
        read->ChangeScale(hosted.Scale().PixelsPerInch(), kBasePixelsPerInch);
        form.HandleNeeded();
        form.Show();

        const TktRotarySwitchPanel& ours = hosted.Panel();
        EXPECT_EQ(ours.InnerMargin(), read->InnerMargin()) << ratio;
        EXPECT_EQ(ours.OuterMargin(), read->OuterMargin()) << ratio;
        EXPECT_EQ(ours.Spacing(), read->Spacing()) << ratio;
        EXPECT_EQ(ours.Switches().Width(), read->Switches().Width()) << ratio;
        EXPECT_EQ(ours.Switches().Height(), read->Switches().Height()) << ratio;
        EXPECT_EQ(ours.Labels().Font().Size(), read->Labels().Font().Size()) << ratio;
        EXPECT_EQ(ours.Width(), read->Width()) << ratio;
        EXPECT_EQ(ours.Height(), read->Height()) << ratio;
        EXPECT_EQ(hosted.LogicalWidth(), int(std::ceil(ours.Width() / ratio))) << ratio;
        EXPECT_EQ(hosted.Form().ClientWidth(), ours.Width()) << ratio;
        EXPECT_EQ(hosted.Logical(HostedPanel::Size::SwitchWidth), 30) << ratio;
        EXPECT_TRUE(toolkit.warnings.empty()) << toolkit.warnings.front();
    }
}

// Each refused write: one warning under its name, the logical size and the panel as before.
TEST_F(Hosted, ARefusedWriteWarnsOnceAndChangesNothing) {
    using Size = HostedPanel::Size;
    const struct {
        const char* what;
        std::function<bool(HostedPanel&)> write;
    } cases[] = {
        // 3 x this wraps round to a spacing of 2 where the scale is not saturated.
        {"spacing",
         [](HostedPanel& p) { return p.WriteSize("spacing", Size::Spacing, 1431655766); }},
        {"margin",
         [](HostedPanel& p) { return p.WriteSize("margin", Size::InnerMargin, INT_MAX); }},
        {"size",
         [](HostedPanel& p) {
             return p.WriteSizes("size", {{Size::SwitchWidth, 20}, {Size::SwitchHeight, 30000}});
         }},
        {"setting", [](HostedPanel& p) { return p.WriteSetting("setting", "12A4"); }},
    };
    for (const auto& c : cases) {
        toolkit.warnings.clear();
        CountingPanel panel(toolkit, "Panel");
        ASSERT_TRUE(panel.Open());
        panel.Show();
        panel.Rescale(HostScale(3));
        ASSERT_TRUE(panel.Write("numSwitches", [&] { panel.Panel().SetNumSwitches(4); }));
        const int width = panel.Panel().Width(), spacing = panel.Panel().Spacing();
        const int logicalSpacing = panel.Logical(Size::Spacing);
        const int margin = panel.Logical(Size::InnerMargin);
        const int switchHeight = panel.Logical(Size::SwitchHeight);
        panel.changes = 0;

        EXPECT_FALSE(c.write(panel)) << c.what;
        ASSERT_EQ(toolkit.warnings.size(), 1u) << c.what;
        EXPECT_EQ(toolkit.warnings[0].rfind(std::string(c.what) + ": ", 0), 0u)
            << toolkit.warnings[0];
        EXPECT_EQ(panel.Logical(Size::Spacing), logicalSpacing) << c.what;
        EXPECT_EQ(panel.Logical(Size::InnerMargin), margin) << c.what;
        EXPECT_EQ(panel.Logical(Size::SwitchHeight), switchHeight) << c.what;
        EXPECT_EQ(panel.Panel().Spacing(), spacing) << c.what;
        EXPECT_EQ(panel.Panel().Width(), width) << c.what;
        EXPECT_EQ(panel.Panel().Setting(), "0000") << c.what;
        EXPECT_EQ(panel.changes, 0) << c.what; // no switch turned before the refused digit
    }
}

// The widget's input becomes the switch's: a click turns it, and a key goes to the toolkit
// when it is no key of ours (an arrow the switch does not take, Ctrl or Alt with it).
TEST_F(Hosted, InputTurnsTheSwitchAndOtherKeysAreLeftToTheToolkit) {
    HostedSwitch hosted(toolkit, 30, 50);
    int changes = 0;
    hosted.OnChange = [&] { ++changes; };
    hosted.Open();
    Surface surface(toolkit, hosted.Form());
    hosted.Form().Show();
    hosted.Switch().SetFocus();
    surface.Focus(true);
    surface.Press(15, 25, MouseButtonId::Left, 0);
    surface.Release(15, 25, MouseButtonId::Left, 0);
    EXPECT_EQ(hosted.Switch().Position(), 1);
    EXPECT_FALSE(surface.Key(VK_UP, true, 0, false, false));
    EXPECT_FALSE(surface.Key(VK_SPACE, true, kModCtrl, false, true));
    EXPECT_FALSE(surface.Key(VK_UP, true, kModAlt, false, true));
    EXPECT_EQ(hosted.Switch().Position(), 1);
    EXPECT_TRUE(surface.Key(VK_SPACE, true, kModShift, false, false));
    EXPECT_TRUE(surface.Key(VK_SPACE, false, kModShift, false, false));
    EXPECT_EQ(hosted.Switch().Position(), 2);
    EXPECT_EQ(changes, 2);
    hosted.Fit(0, 0);
    EXPECT_EQ(hosted.Switch().Width(), 1); // never less than a pixel
    EXPECT_TRUE(toolkit.warnings.empty());
}

// A handler's exception in the toolkit's timer reaches the program as the toolkit's warning, not
// as an exception in its loop; and widgets on an application of another platform say so once.
TEST_F(Hosted, NothingRaisesIntoTheToolkitsLoop) {
    ASSERT_NE(toolkit.Guest(), nullptr);
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) {
        timer.SetEnabled(false);
        throw Exception("the timer failed");
    });
    timer.SetEnabled(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NO_THROW(toolkit.TimerDue());
    ASSERT_EQ(toolkit.warnings.size(), 1u);
    EXPECT_NE(toolkit.warnings[0].find("the timer failed"), std::string::npos)
        << toolkit.warnings[0];

    toolkit.warnings.clear();
    Application->SetPlatform(std::make_unique<HeadlessPlatform>());
    EXPECT_EQ(toolkit.Guest(), nullptr);
    EXPECT_EQ(toolkit.Guest(), nullptr);
    EXPECT_EQ(toolkit.warnings,
              std::vector<std::string>{"ktRotarySwitch: the application runs on the headless "
                                       "platform; the test widgets stay empty"});
}

} // namespace
