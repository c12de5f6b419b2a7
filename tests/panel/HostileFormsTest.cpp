// The panel fuzzer's seeds, the hostile forms among them (glyphs of a huge font, many labels,
// very wide switches, timers and menus with their design positions), read as a program reads
// them: each shows and writes back to a stream that reads again to itself, or is refused with
// a clear error; none crashes.
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"
#include "kt/ktswitch/ktRotarySwitch.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace kt;
namespace fs = std::filesystem;

namespace {

class HostileForms : public testing_support::HeadlessAppTest {};

std::string WrittenBack(std::string_view stream, bool show) {
    TForm form(nullptr);
    TReader reader(stream);
    reader.SetSkipMissingMethods(true);
    reader.ReadRootComponent(&form);
    if (show) {
        form.Show();
        Application->ProcessMessages();
    }
    return WriteComponentToStream(&form);
}

} // namespace

TEST_F(HostileForms, PanelSeedsShowAndWriteBackOrAreRefused) {
    RegisterRotarySwitchClasses();
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(KT_PANEL_SEEDS))
        seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 7u);
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        std::ifstream in(seed, std::ios::binary);
        const std::string data(std::istreambuf_iterator<char>(in), {});
        std::string written;
        try {
            written = WrittenBack(data, true);
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().empty());
            continue;
        }
        EXPECT_EQ(WrittenBack(written, false), written);
    }
    // The timers and the menu keep their place on the form, however it was stored.
    std::ifstream in(fs::path(KT_PANEL_SEEDS) / "hostile-timer-menu.bin", std::ios::binary);
    const std::string text =
        ObjectBinaryToText(WrittenBack(std::string(std::istreambuf_iterator<char>(in), {}), true));
    for (const char* kept : {"Timer1: TTimer\n    Interval = 100\n    Left = 80\n    Top = 192\n",
                             "PopupMenu1: TPopupMenu\n    Left = 175\n    Top = 60\n",
                             "Timer2: TTimer\n    Enabled = False\n    DesignInfo = 12583000\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
}
