#pragma once
// The demo window: one decimal switch, a panel of eight hexadecimal switches and an edit box
// that shows the value of the control that changed last.
#include "kt/forms/Edit.h"
#include "kt/forms/Form.h"
#include "kt/forms/Label.h"
#include "kt/ktswitch/ktRotarySwitch.h"

namespace kt {

class TForm2 : public TForm {
    KT_CLASS(TForm2, TForm)
public:
    using TForm::TForm;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TktRotarySwitch* ktRotarySwitch1 = nullptr;
    TktRotarySwitchPanel* ktRotarySwitchPanel1 = nullptr;
    TEdit* Edit1 = nullptr;

    void ktRotarySwitch1Change(TObject* Sender);
    void ktRotarySwitchPanel1Change(TObject* Sender);
};

extern TForm2* Form2;

} // namespace kt
