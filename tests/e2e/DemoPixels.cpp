// Pixels for the end-to-end test of SwitchDemo, made without a display:
//
//   demo-pixels layout                       prints "switch L T W H", "panelswitch I L T W H"
//                                            for each switch of the panel (I from 1) and
//                                            "edit L T W H": rectangles in the window
//   demo-pixels edit TEXT OUT.png [FOCUS]    the edit box showing TEXT, as the demo draws it;
//                                            FOCUS "entered": it took the focus holding TEXT
//                                            (all selected), "focused": TEXT came while it had
//                                            the focus (caret at the start)
//   demo-pixels compare SHOT.png L T REF.png exit 0 when REF equals SHOT's pixels at (L, T)
//   demo-pixels window OUT.png               the whole client area as the demo first shows it
//   demo-pixels icon                         the icon the window is given, as _NET_WM_ICON
//                                            holds it: for each image its width, its height
//                                            and its pixels (0xAARRGGBB), in decimal, ", "
//                                            between the numbers, all on one line
//   demo-pixels title                        the window's title, which the tests and scripts
//                                            find the demo's window by
//
// The demo window is the real one, read from its compiled-in description on the headless
// platform, so the edit box is drawn by the same code as on screen.
#include "Unit2.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
#include "kt/forms/Program.h"
#include "kt/graphics/Bitmap.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace kt {
namespace {

HeadlessPlatform* ShowDemoHeadless() {
    auto headless = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform* platform = headless.get();
    Application->SetPlatform(std::move(headless));
    Application->CreateForm(Form2);
    Form2->Show();
    Application->ProcessMessages();
    return platform;
}

// In window coordinates: the panel's switches are its children.
void PrintRect(const std::string& name, const TControl& c) {
    const TPoint p = c.ClientToWindow({0, 0});
    std::printf("%s %d %d %d %d\n", name.c_str(), p.X, p.Y, c.Width(), c.Height());
}

void PrintLayout() {
    ShowDemoHeadless();
    PrintRect("switch", *Form2->ktRotarySwitch1);
    const TktRotarySwitchPanel& panel = *Form2->ktRotarySwitchPanel1;
    for (int i = 0; i < panel.SwitchCount(); ++i)
        PrintRect("panelswitch " + std::to_string(i + 1), *panel.Switch(i));
    PrintRect("edit", *Form2->Edit1);
}

void PrintTitle() {
    ShowDemoHeadless();
    std::printf("%s\n", Form2->Caption().c_str());
}

void WriteEdit(const std::string& text, const std::string& focus, const std::string& fileName) {
    HeadlessPlatform* platform = ShowDemoHeadless();
    // The order decides the selection: entering selects all, a new text puts the caret first.
    if (focus == "focused")
        Form2->Edit1->SetFocus();
    Form2->Edit1->SetText(text);
    if (focus == "entered")
        Form2->Edit1->SetFocus();
    Application->ProcessMessages();
    const PixelView all = platform->Pixels(Form2->Host()->Window());
    const TEdit& e = *Form2->Edit1;
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(e.Width(), e.Height());
    for (int y = 0; y < e.Height(); ++y)
        std::memcpy(out.ScanLine(y), all.Data + size_t(e.Top() + y) * all.Stride + e.Left() * 3,
                    size_t(e.Width()) * 3);
    out.SaveToFile(fileName);
}

void WriteWindow(const std::string& fileName) {
    HeadlessPlatform* platform = ShowDemoHeadless();
    const PixelView all = platform->Pixels(Form2->Host()->Window());
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(all.Width, all.Height);
    for (int y = 0; y < all.Height; ++y)
        std::memcpy(out.ScanLine(y), all.Data + size_t(y) * all.Stride, size_t(all.Width) * 3);
    out.SaveToFile(fileName);
}

void PrintIcon() {
    auto headless = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform* platform = headless.get();
    Application->SetPlatform(std::move(headless));
    Application->Initialize(); // takes MAINICON, which the window gets after its first frame
    Application->CreateForm(Form2);
    Form2->Show();
    Application->ProcessMessages();
    const char* separator = "";
    for (const auto& image : platform->Find(Form2->Host()->Window())->Icon) {
        std::printf("%s%d, %d", separator, image.Width, image.Height);
        for (uint32_t pixel : image.Pixels)
            std::printf(", %u", unsigned(pixel));
        separator = ", ";
    }
    std::printf("\n");
}

// Reports the first differing pixel, so a failure says where to look.
int Compare(const std::string& shotFile, int left, int top, const std::string& refFile) {
    TBitmap shot;
    TBitmap ref;
    shot.LoadFromFile(shotFile);
    ref.LoadFromFile(refFile);
    if (left < 0 || top < 0 || left + ref.Width() > shot.Width() ||
        top + ref.Height() > shot.Height()) {
        std::printf("%s (%dx%d) does not hold %dx%d at %d,%d\n", shotFile.c_str(), shot.Width(),
                    shot.Height(), ref.Width(), ref.Height(), left, top);
        return 1;
    }
    for (int y = 0; y < ref.Height(); ++y) {
        const uint8_t* r = ref.ScanLine(y);
        const uint8_t* s = shot.ScanLine(top + y) + left * 3;
        for (int x = 0; x < ref.Width(); ++x, r += 3, s += 3)
            if (std::memcmp(r, s, 3) != 0) {
                std::printf("first difference at %d,%d: screen #%02X%02X%02X, expected "
                            "#%02X%02X%02X\n",
                            x, y, s[2], s[1], s[0], r[2], r[1], r[0]);
                return 1;
            }
    }
    return 0;
}

} // namespace
} // namespace kt

int main(int argc, char** argv) {
    using namespace kt;
    const std::string mode = argc > 1 ? argv[1] : "";
    int result = 2;
    const int ran = RunProgram("demo-pixels", [&] {
        const std::string focus = argc > 4 ? argv[4] : "";
        if (mode == "layout" && argc == 2) {
            PrintLayout();
            result = 0;
        } else if (mode == "edit" &&
                   (argc == 4 || (argc == 5 && (focus == "entered" || focus == "focused")))) {
            WriteEdit(argv[2], focus, argv[3]);
            result = 0;
        } else if (mode == "title" && argc == 2) {
            PrintTitle();
            result = 0;
        } else if (mode == "icon" && argc == 2) {
            PrintIcon();
            result = 0;
        } else if (mode == "window" && argc == 3) {
            WriteWindow(argv[2]);
            result = 0;
        } else if (mode == "compare" && argc == 6) {
            result = Compare(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), argv[5]);
        } else {
            std::fprintf(stderr,
                         "usage: demo-pixels layout | edit TEXT OUT.png [entered|focused] "
                         "| compare SHOT.png LEFT TOP REF.png | window OUT.png | icon | title\n");
        }
    });
    return ran != 0 ? 2 : result;
}
