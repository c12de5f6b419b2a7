#pragma once
// TForm: a top-level window read from the form stream that is compiled into the program under
// its class name in upper case. Width and Height are the outer size; the frame that BorderStyle
// gives takes its part of them. The sizes are the classic Windows metrics (sizing frame 4, fixed
// frame 3, caption 19, small caption 15), so that forms laid out with them keep their client
// area:
//
// | BorderStyle   | left, right, bottom | top    | client area | resizable | window type      |
// | bsNone        | 0                   | 0      | W x H       | no        | normal, no frame |
// | bsSingle      | 3                   | 3 + 19 | W-6 x H-25  | no        | normal           |
// | bsSizeable    | 4                   | 4 + 19 | W-8 x H-27  | yes       | normal           |
// | bsDialog      | 3                   | 3 + 19 | W-6 x H-25  | no        | dialog           |
// | bsToolWindow  | 3                   | 3 + 15 | W-6 x H-21  | no        | tool             |
// | bsSizeToolWin | 4                   | 4 + 15 | W-8 x H-23  | yes       | tool             |
//
// A window that is not resizable has its size pinned by the size hints (minimum = maximum); a
// resizable one goes down to a client area of 1 x 1. Title-bar buttons: biSystemMenu gives the
// close button and the window menu, and without it there are none; biMinimize and biMaximize
// add theirs on bsSingle and bsSizeable, maximise only when the window is resizable (a pinned
// size cannot grow). Dialogs and tool windows have the close button only, bsNone none. biHelp
// has no counterpart on X11 and is only streamed.
//
// Position places the window when it is made and once more when it is first shown:
// poDesigned (and poDefaultSizeOnly) at Left, Top as stored; poDefault and poDefaultPosOnly
// where the window manager puts it (Left and Top follow); poScreenCenter and poDesktopCenter
// centred on the primary screen or on all screens; poMainFormCenter on the main form, and
// poOwnerFormCenter on the owner when that is a form, else on the main form (on the screen for
// the main form itself). The size is always the stored one. After that the window stays where
// the user or code puts it; the window manager's moves and sizes come back into the bounds.
#include "kt/Export.h"
#include "kt/controls/CustomControl.h"
#include "kt/forms/FormFrame.h"
#include "kt/graphics/Icon.h"

namespace kt {

enum class TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TCloseEvent = TMethodEvent<TObject*, TCloseAction&>;

class KT_API TForm : public TCustomControl {
    KT_CLASS(TForm, TCustomControl)
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form stream registered under the class name in upper case, if there is one
    // (bare or behind a resource header).
    // Returns whether one was read. Errors raise EReadError with the reader's message.
    bool ReadFormResource();

    TRect ClientRect() const override;
    void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
    void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }

    // The screen resolution the form is laid out for: the screen's for a form made in code or
    // read from a stream without it; see ReadState.
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void SetPixelsPerInch(int value);
    // The height of the form's font ("0") when it was laid out; see ReadState.
    int TextHeight() const { return m_textHeight; }
    void SetTextHeight(int value);
    // The height of "0" in the form's font on this system.
    int MeasureTextHeight();
    bool OldCreateOrder() const { return m_oldCreateOrder; }
    void SetOldCreateOrder(bool value) { m_oldCreateOrder = value; }
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool value) { m_scaled = value; }
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool value) { m_autoScroll = value; }
    // A change of the frame keeps the outer size: the client area grows or shrinks.
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons value);
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition value) { m_position = value; }
    // Minimises, maximises or restores the window; a hidden form shows so. Follows what the
    // user and the window manager do.
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState value);
    // The window's icon; while it is empty the window shows the application's.
    TIcon& Icon() { return m_icon; }
    const TIcon& Icon() const { return m_icon; }
    // Gives the window the icon it shows now (after this form's or the application's changed).
    void IconChanged();
    // The application's icon changed: every form without an icon of its own shows the new one.
    static void ApplicationIconChanged();
    // Every form that exists, in order of creation.
    static const std::vector<TForm*>& Forms();
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool value) { m_keyPreview = value; }

    // Shows the window and gives the focus to the first tab stop.
    void Show();
    // Closes the form as the close button does: OnClose decides; the main form ends the
    // application.
    void Close();
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);

    // A Scaled form fits what it reads to this system, in two steps: the controls by the height
    // its font measures here over the stored TextHeight (a stand-in for a missing font), both
    // at the stored PixelsPerInch; then the whole form by ChangeScale to the screen's pixels per
    // inch. At 96 pixels per inch, with a font of the stored height, nothing changes.
    void ReadState(TReader& reader) override;
    // Scales the controls, the font's height and the client size; the window stays where it
    // is on the screen.
    void ChangeScale(int M, int D) override;
    void Dispatch(TMessage& message) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;

protected:
    void Paint() override;
    void CreateParams(WindowSpec& spec) override;
    void CreateWnd() override;
    void WindowStateChanged(WindowShowState state) override;
    void VisibleChanged() override;
    void TextChanged() override;

private:
    // Moves the form where Position says (FormPlacement.cpp).
    void PlaceOnScreen();
    void FrameChanged();

    int m_pixelsPerInch;
    int m_textHeight = 0;
    bool m_oldCreateOrder = false;
    bool m_scaled = true;
    bool m_autoScroll = true;
    bool m_keyPreview = false;
    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons m_borderIcons{biSystemMenu, biMinimize, biMaximize};
    bool m_shownOnce = false; // placed for good
    TPosition m_position = TPosition::poDesigned;
    TWindowState m_windowState = TWindowState::wsNormal;
    TIcon m_icon;
};

} // namespace kt
