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

#include <climits>

namespace kt {

/// Where a form's window goes when it is made and first shown (see the file's comment).
enum class TPosition : uint8_t {
    poDesigned,        ///< at Left, Top as stored
    poDefault,         ///< where the window manager puts it
    poDefaultPosOnly,  ///< as poDefault
    poDefaultSizeOnly, ///< as poDesigned
    poScreenCenter,    ///< centred on the primary screen
    poDesktopCenter,   ///< centred on all screens together
    poMainFormCenter,  ///< centred on the main form (on the screen for the main form itself)
    poOwnerFormCenter  ///< centred on the owner when that is a form, else on the main form
};
/// How a form's window shows.
enum class TWindowState : uint8_t {
    wsNormal,    ///< at its bounds
    wsMinimized, ///< minimised (iconified)
    wsMaximized  ///< filling the screen's work area
};
/// What Close does after OnClose: an OnClose handler may change the action it is given.
enum TCloseAction : uint8_t {
    caNone,    ///< nothing: the form stays open
    caHide,    ///< the default: the form hides (the main form ends the application)
    caFree,    ///< as caHide
    caMinimize ///< as caHide
};

/// The type of TForm::OnClose: the form as sender and the action Close takes, caHide unless
/// the handler changes it.
using TCloseEvent = TMethodEvent<TObject*, TCloseAction&>;

/// A top-level window, laid out by a form stream compiled into the program (or registered at
/// run time) under its class name in upper case, or built in code. Width and Height are the
/// outer size; the frame that BorderStyle gives takes its part of them. A form is made hidden
/// (Visible false), 320 x 240, in clBtnFace, at the screen's pixels per inch; Show or
/// Application->Run shows it.
class KT_API TForm : public TCustomControl {
    KT_CLASS(TForm, TCustomControl)
public:
    /// A hidden form of 320 x 240 owned by `owner` (usually the application: CreateForm).
    explicit TForm(TComponent* owner);
    /// Frees the form's controls; OnDestroy has been raised before (BeforeDestruction).
    ~TForm() override;
    /// Raises OnDestroy while the form and its controls are whole: the owner calls it before
    /// freeing the form, and the destructor when it was not called.
    void BeforeDestruction() override;

    /// Reads the form stream registered under the class name in upper case, if there is one
    /// (bare or behind a resource header). Returns whether one was read. Errors raise
    /// EReadError with the reader's message.
    bool ReadFormResource();

    /// The client area: the outer size less the frame, at (0, 0).
    TRect ClientRect() const override;
    /// Sets the client area's width or height; the outer size follows with the frame.
    ///@{
    void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
    void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }
    ///@}

    /// The screen resolution the form is laid out for: the screen's for a form made in code or
    /// read from a stream without it; see ReadState. A write only stores.
    ///@{
    int PixelsPerInch() const;
    void SetPixelsPerInch(int value);
    ///@}
    /// The height of the form's font ("0") when it was laid out, 0 when unknown; see
    /// ReadState.
    ///@{
    int TextHeight() const { return m_textHeight; }
    void SetTextHeight(int value);
    ///@}
    /// The height of "0" in the form's font on this system.
    int MeasureTextHeight();
    /// Streamed and kept; changes nothing here. Default false.
    ///@{
    bool OldCreateOrder() const { return m_oldCreateOrder; }
    void SetOldCreateOrder(bool value) { m_oldCreateOrder = value; }
    ///@}
    /// Whether ReadState fits what it reads to this system's font and screen; default true.
    ///@{
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool value) { m_scaled = value; }
    ///@}
    /// Streamed and kept; the form does not scroll. Default true.
    ///@{
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool value) { m_autoScroll = value; }
    ///@}
    /// The frame and window type; default bsSizeable. A change of the frame keeps the outer
    /// size: the client area grows or shrinks, and the window's frame and hints follow.
    ///@{
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    ///@}
    /// The title-bar buttons; default biSystemMenu, biMinimize, biMaximize. A change reaches
    /// the window.
    ///@{
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons value);
    ///@}
    /// Where the window goes when it is made and first shown; default poDesigned. A write only
    /// stores.
    ///@{
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition value) { m_position = value; }
    ///@}
    /// Minimises, maximises or restores the window; default wsNormal. A hidden form shows so.
    /// Follows what the user and the window manager do.
    ///@{
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState value);
    ///@}
    /// The window's icon (Icon.Data in form streams); while it is empty the window shows the
    /// application's. A change reaches the window.
    ///@{
    TIcon& Icon() { return m_icon; }
    const TIcon& Icon() const { return m_icon; }
    ///@}
    /// Gives the window the icon it shows now (after this form's or the application's changed).
    void IconChanged();
    /// The application's icon changed: every form without an icon of its own shows the new one.
    static void ApplicationIconChanged();
    /// Every form that exists, in order of creation.
    static const std::vector<TForm*>& Forms();
    /// Streamed and kept; keys go to the focused control only. Default false.
    ///@{
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool value) { m_keyPreview = value; }
    ///@}

    /// Shows the window, placed as Position says the first time, raises OnShow and gives the
    /// focus to the first tab stop.
    void Show();
    /// Closes the form as the close button does: OnClose is asked (caHide unless it says
    /// otherwise); caNone keeps the form, anything else hides it, and for the main form ends
    /// the application (Terminate).
    void Close();
    /// The control that has the focus in the form's window; null when none has it.
    ///@{
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);
    ///@}

    /// A Scaled form fits what it reads to this system, in two steps: the controls by the height
    /// its font measures here over the stored TextHeight (a stand-in for a missing font), both
    /// at the stored PixelsPerInch; then the whole form by ChangeScale to the screen's pixels per
    /// inch. At 96 pixels per inch, with a font of the stored height, nothing changes.
    void ReadState(TReader& reader) override;
    /// Scales the controls, the font's height and the client size; the window stays where it
    /// is on the screen.
    void ChangeScale(int M, int D) override;
    /// A Scaled form laid out for PixelsPerInch is laid out again for `newPPI` (its window came
    /// to a screen of that resolution, WM_DPICHANGED), by ChangeScale as ReadState scales it:
    /// from the lowest resolution it had, so that it looks as if read at `newPPI`, and a move
    /// there and back changes nothing. Not Scaled, or at 0 or below, nothing changes.
    void ScaleForPPI(int newPPI);
    /// WM_CLOSE (the close button, Alt+F4) runs Close, WM_DPICHANGED ScaleForPPI; the rest the
    /// inherited handling.
    void Dispatch(TMessage& message) override;

    /// Raised by CreateForm once the form's stream is read, with the form as sender.
    TNotifyEvent OnCreate;
    /// Raised as the form is freed, while its controls still exist.
    TNotifyEvent OnDestroy;
    /// Raised each time the form is shown.
    TNotifyEvent OnShow;
    /// Raised whenever the form paints, to draw on Canvas() (its background is filled with
    /// Color before).
    TNotifyEvent OnPaint;
    /// Raised by Close (the close button, Alt+F4, code): the handler may set the action.
    TCloseEvent OnClose;

protected:
    /// Raises OnPaint.
    void Paint() override;
    /// The window's frame, hints and type from BorderStyle and BorderIcons.
    void CreateParams(WindowSpec& spec) override;
    /// Makes the window, placed as Position says, with its icon.
    void CreateWnd() override;
    /// The user or the window manager minimised, maximised or restored the window.
    void WindowStateChanged(WindowShowState state) override;
    /// Shows or hides the window with Visible.
    void VisibleChanged() override;
    /// The window's title follows Caption.
    void TextChanged() override;

private:
    // Moves the form where Position says (FormPlacement.cpp).
    void PlaceOnScreen();
    void FrameChanged();

    // Both start as the screen's, asked for when first needed: on X11 the answer is a round
    // trip, which a form's reading need not wait for.
    void TakeScreenPixelsPerInch() const;
    static constexpr int kScreenPixelsPerInch = INT_MIN;
    mutable int m_pixelsPerInch = kScreenPixelsPerInch;
    // The lowest resolution the form was laid out for since it was read: scaled up from there
    // and down again its sizes come back exactly, the other way round they need not.
    mutable int m_lowestPixelsPerInch = kScreenPixelsPerInch;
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
