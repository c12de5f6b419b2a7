#pragma once
// What the examples do for --check and --screenshot: click a control as a user would and save
// the window as a PNG. Only the headless platform (KT_PLATFORM=headless) can be driven so.
#include <kt/forms/Forms.h>
#include <kt/graphics/Bitmap.h>
#include <kt/platform/headless/HeadlessPlatform.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace example {

struct Options {
    bool Check = false;     // click, and print the edit box after each click
    std::string Screenshot; // save the window here (after the clicks, with --check)
    std::string File;       // a form file, for the program that reads one
};

// Returns false, after a message, for arguments it does not know.
inline bool ParseOptions(int argc, char** argv, Options& options, bool takesFile) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            options.Check = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.Screenshot = argv[++i];
        } else if (takesFile && options.File.empty() && !arg.empty() && arg[0] != '-') {
            options.File = arg;
        } else {
            std::fprintf(stderr, "usage: %s%s [--check] [--screenshot FILE.png]\n", argv[0],
                         takesFile ? " [FORM.dfm]" : "");
            return false;
        }
    }
    return true;
}

// The application's platform, which must be the headless one.
inline kt::HeadlessPlatform& Headless() {
    auto* headless = dynamic_cast<kt::HeadlessPlatform*>(kt::Application->GetPlatform());
    if (!headless)
        throw kt::Exception("--check and --screenshot need KT_PLATFORM=headless");
    return *headless;
}

// A click in the middle of the control, and everything it leads to, painting included.
inline void Click(kt::TControl* control, kt::MouseButtonId button) {
    const kt::TPoint p = control->ClientToWindow({control->Width() / 2, control->Height() / 2});
    Headless().Click(control->TopLevel()->Host()->Window(), button, p.X, p.Y);
    kt::Application->ProcessMessages();
}

// The form's client area as the platform shows it.
inline void SaveScreenshot(kt::TForm* form, const std::string& fileName) {
    const kt::PixelView pixels = Headless().Pixels(form->Host()->Window());
    kt::TBitmap picture;
    picture.SetPixelFormat(kt::pf24bit);
    picture.SetSize(pixels.Width, pixels.Height);
    for (int y = 0; y < pixels.Height; ++y)
        std::memcpy(picture.ScanLine(y), pixels.Data + size_t(y) * pixels.Stride,
                    size_t(pixels.Width) * 3);
    picture.SaveToFile(fileName);
}

// Shows the form headless, then clicks and reports as the options say.
template <class Script> void RunHeadless(kt::TForm* form, const Options& options, Script script) {
    Headless();
    form->Show();
    kt::Application->ProcessMessages();
    if (options.Check)
        script();
    if (!options.Screenshot.empty())
        SaveScreenshot(form, options.Screenshot);
}

} // namespace example
