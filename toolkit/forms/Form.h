#pragma once
// TForm: a top-level window read from the form stream that is compiled into the program under
// its class name in upper case. Width and Height are the outer size; the frame around the
// client area is fixed: FrameWidth on the left, right and bottom, FrameWidth + CaptionHeight
// on top (a classic sizeable frame with a title bar), so ClientWidth = Width - 8 and
// ClientHeight = Height - 27.
#include "controls/CustomControl.h"
#include "graphics/Icon.h"

namespace kt {

enum class TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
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

class TForm : public TCustomControl {
    KT_CLASS(TForm, TCustomControl)
public:
    static constexpr int FrameWidth = 4;
    static constexpr int CaptionHeight = 19;

    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form stream registered under the class name in upper case, if there is one.
    // Returns whether one was read. Errors raise EReadError with the reader's message.
    bool ReadFormResource();

    TRect ClientRect() const override;
    void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
    void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }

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
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle value) { m_borderStyle = value; }
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition value) { m_position = value; }
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState value) { m_windowState = value; }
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

    void ReadState(TReader& reader) override;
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
    void VisibleChanged() override;
    void TextChanged() override;

private:
    int m_pixelsPerInch = 96;
    int m_textHeight = 0;
    bool m_oldCreateOrder = false;
    bool m_scaled = true;
    bool m_autoScroll = true;
    bool m_keyPreview = false;
    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    TPosition m_position = TPosition::poDesigned;
    TWindowState m_windowState = TWindowState::wsNormal;
    TIcon m_icon;
};

} // namespace kt
