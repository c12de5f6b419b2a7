/*
 * Draws a form file into a bitmap in two steps. FormStreamOfFile brings either format to a binary
 * stream, and RenderForm reads that stream into a form, shows it and copies the window's pixels.
 * Each RenderForm call gives the global Application a new headless platform before it creates the
 * form, so the call changes state shared by the whole program.
 */
#include "FormRender.h"
#include "Placeholder.h"

#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
#include "kt/ktswitch/ktRotarySwitch.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "kt/sysutils/SysUtils.h"

#include <cstring>
#include <memory>

namespace kt {

std::string FormStreamOfFile(std::string_view data) {
    switch (DetectFormFormat(data)) {
    case TFormFormat::Binary:
        return std::string(data);
    case TFormFormat::Text:
        return ObjectTextToBinary(data);
    case TFormFormat::Unknown:
        break;
    }
    throw Exception("not a form file (neither TPF0, a resource header nor text)");
}

void RenderForm(std::string_view stream, TBitmap& picture, bool placeholders) {
    auto headless = std::make_unique<HeadlessPlatform>();
    // Kept because the move on the next line empties the unique_ptr, and the pixels are fetched
    // through this pointer at the end.
    HeadlessPlatform* platform = headless.get();
    Application->SetPlatform(std::move(headless));
    RegisterRotarySwitchClasses();

    auto* form = new TForm(Application); // owned by the application, also when reading fails
    TReader reader(stream);
    reader.SetSkipMissingMethods(true);
    if (placeholders)
        reader.SetStandIn(TPlaceholder::StandIn());
    reader.ReadRootComponent(form);
    form->Show();
    Application->ProcessMessages();

    const PixelView pixels = platform->Pixels(form->Host()->Window());
    if (pixels.Width <= 0 || pixels.Height <= 0)
        throw Exception("the form's client area is empty");
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(pixels.Width, pixels.Height);
    // Copied row by row, since source rows lie Stride bytes apart while only Width * 3 bytes of
    // each are pixels.
    for (int y = 0; y < pixels.Height; ++y)
        std::memcpy(picture.ScanLine(y), pixels.Data + size_t(y) * pixels.Stride,
                    size_t(pixels.Width) * 3);
}

} // namespace kt
