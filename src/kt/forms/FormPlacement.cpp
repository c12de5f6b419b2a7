// TForm::PlaceOnScreen: where Position puts a form.
#include "kt/controls/WindowSystem.h"
#include "kt/forms/Application.h"
#include "kt/forms/Form.h"

namespace kt {

namespace {

TRect AsRect(const PlatformRect& r) {
    return Bounds(r.X, r.Y, r.W, r.H);
}

} // namespace

// Centres the form in a rectangle chosen by m_position and keeps its size. The designed and
// default positions leave the bounds alone, as does a missing platform.
void TForm::PlaceOnScreen() {
    Platform* platform = TWindowSystem::Instance().GetPlatform();
    if (!platform)
        return;
    TRect around;
    switch (m_position) {
    case TPosition::poDesigned:
    case TPosition::poDefault:
    case TPosition::poDefaultPosOnly:
    case TPosition::poDefaultSizeOnly:
        return;
    case TPosition::poScreenCenter:
        around = AsRect(platform->ScreenBounds());
        break;
    case TPosition::poDesktopCenter:
        around = AsRect(platform->DesktopBounds());
        break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
        const TForm* form = m_position == TPosition::poOwnerFormCenter
                                ? dynamic_cast<const TForm*>(Owner())
                                : nullptr;
        // An owner that is null or not a form falls back to the main form. If there is none, or it
        // is this form itself, the screen is used.
        if (!form)
            form = Application->MainForm();
        around = form && form != this ? form->BoundsRect() : AsRect(platform->ScreenBounds());
        break;
    }
    }
    // A form 400 wide in an area from 0 to 1920 lands at 760; one wider than the area starts left
    // of it.
    SetBounds(around.Left + (around.Width() - Width()) / 2,
              around.Top + (around.Height() - Height()) / 2, Width(), Height());
}

} // namespace kt
