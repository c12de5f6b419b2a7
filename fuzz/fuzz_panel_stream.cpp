// Fuzz target for the switch panel in form streams: reads the input into a form that may hold
// any control of the toolkit and of the unit, shows it on the headless platform, clicks and
// keys into it, and writes it back, which must read again to the same stream.
#include "FuzzFinding.h"
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Classes.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
#include "kt/forms/Form.h"
#include "kt/ktswitch/ktRotarySwitch.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <memory>

namespace kt {

// The root that the input is read into. Its published fields and method are names a stream can
// use: a component called Panel1 lands in the field, and an event can be bound to Panel1Change.
class TFuzzForm : public TForm {
    KT_CLASS(TFuzzForm, TForm)
public:
    using TForm::TForm;
    TktRotarySwitchPanel* Panel1 = nullptr;
    TktRotarySwitch* Switch1 = nullptr;
    // A stream can bind this method to an event without holding a component named Panel1, so the
    // pointer is tested before use.
    void Panel1Change(TObject*) { seen = Panel1 ? Panel1->Setting() : std::string(); }
    std::string seen;
};

const TClassInfo& TFuzzForm::StaticClass() {
    using C = TFuzzForm;
    static const auto info = TClassBuilder<C>("TFuzzForm")
                                 .Field("Panel1", &C::Panel1)
                                 .Field("Switch1", &C::Switch1)
                                 .Method("Panel1Change", &C::Panel1Change)
                                 .Build();
    return *info;
}

} // namespace kt

namespace {

kt::HeadlessPlatform* Platform() {
    // The initialiser runs once per process, on the first input; later inputs share the same
    // platform and Application.
    static kt::HeadlessPlatform* platform = [] {
        kt::RegisterRotarySwitchClasses();
        auto headless = std::make_unique<kt::HeadlessPlatform>();
        // The raw pointer is taken before the move, which leaves `headless` null; Application owns
        // the platform from then on.
        kt::HeadlessPlatform* p = headless.get();
        kt::Application->SetPlatform(std::move(headless));
        return p;
    }();
    return platform;
}

// Reads into a fresh form, so nothing carries over from an earlier reading; exceptions pass to the
// caller.
std::string WriteForm(std::string_view stream) {
    auto form = std::make_unique<kt::TFuzzForm>(nullptr);
    kt::ReadComponentFromStream(stream, form.get());
    return kt::WriteComponentToStream(form.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    kt::HeadlessPlatform* platform = Platform();
    std::string written;
    try {
        auto form = std::make_unique<kt::TFuzzForm>(nullptr);
        kt::ReadComponentFromStream(input, form.get());
        form->SetBounds(0, 0, 320, 200);
        form->Show();
        kt::Application->ProcessMessages();
        const kt::WindowId window = form->Host()->Window();
        // Clicks walk diagonally from (20, 30) to (279, 163), inside the 320 by 200 form. Clicks 2
        // and 5 use the right button; keys alternate, Space on even steps and Tab on odd ones.
        for (int i = 0; i < 8; ++i) {
            platform->Click(window, i % 3 == 2 ? kt::MouseButtonId::Right : kt::MouseButtonId::Left,
                            20 + 37 * i, 30 + 19 * i);
            platform->Key(window, i % 2 ? kt::VK_TAB : kt::VK_SPACE);
        }
        kt::Application->ProcessMessages();
        written = kt::WriteComponentToStream(form.get());
    } catch (const kt::Exception&) {
    }
    // Still empty when reading, showing or input threw, so such an input ends here without a
    // finding.
    if (written.empty())
        return 0;
    try {
        // The second writing is compared with the third, not with the first, so a difference
        // between the first two is no finding.
        const std::string second = WriteForm(written);
        if (WriteForm(second) != second)
            Finding("written stream changed on reading", "");
    } catch (const kt::Exception& e) {
        Finding("written stream does not read back", e.Message());
    }
    return 0;
}
