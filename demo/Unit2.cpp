/*
 * Binds the demo window's stream to its class and copies a changed value into the edit box. The
 * builder ties names in the stream to fields and handlers, so a control or handler renamed in one
 * place must be renamed in the other.
 */
#include "Unit2.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/sysutils/SysUtils.h"

namespace kt {

TForm2* Form2 = nullptr;

const TClassInfo& TForm2::StaticClass() {
    using C = TForm2;
    static const auto info =
        TClassBuilder<C>("TForm2")
            .Field("Label1", &C::Label1)
            .Field("Label2", &C::Label2)
            .Field("Label3", &C::Label3)
            .Field("ktRotarySwitch1", &C::ktRotarySwitch1)
            .Field("ktRotarySwitchPanel1", &C::ktRotarySwitchPanel1)
            .Field("Edit1", &C::Edit1)
            .Method("ktRotarySwitch1Change", &C::ktRotarySwitch1Change)
            .Method("ktRotarySwitchPanel1Change", &C::ktRotarySwitchPanel1Change)
            .Build();
    return *info;
}

void TForm2::ktRotarySwitch1Change(TObject*) {
    // The switch raises its first change while the window is still being read.
    if (Edit1)
        Edit1->SetText(IntToStr(ktRotarySwitch1->Position()));
}

void TForm2::ktRotarySwitchPanel1Change(TObject*) {
    // Edit1 is null until the reader has set it; a change raised before then is dropped.
    if (Edit1)
        Edit1->SetText(ktRotarySwitchPanel1->Setting());
}

} // namespace kt
