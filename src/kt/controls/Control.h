#pragma once
// TControl: a visible component with a place in its parent, mouse input and painting.
// Windowed controls (TWinControl) have a window of their own; graphic controls draw on their
// parent's.
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/controls/ControlTypes.h"
#include "kt/controls/Messages.h"
#include "kt/graphics/Color.h"
#include "kt/graphics/Cursor.h"
#include "kt/graphics/Font.h"

#include <functional>
#include <string>

namespace kt {

class TWinControl;
class TPopupMenuBase;

/// A visible component with a place in its parent, mouse input and painting: the base of
/// every control. Its place and size (Left, Top, Width, Height) are in its parent's client
/// coordinates; SetParent puts it on a windowed control, which it then shows on. Events (all
/// unassigned at first): OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp,
/// OnMouseEnter, OnMouseLeave, OnResize, OnContextPopup.
class KT_API TControl : public TComponent {
    KT_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    /// Moves the control into `value`'s child list (and its window, when it has one).
    virtual void SetParent(TWinControl* value);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int value) { SetBounds(value, m_top, m_width, m_height); }
    void SetTop(int value) { SetBounds(m_left, value, m_width, m_height); }
    void SetWidth(int value) { SetBounds(m_left, m_top, value, m_height); }
    void SetHeight(int value) { SetBounds(m_left, m_top, m_width, value); }
    /// A change of size of a control that has a window goes to CanResize first (not while
    /// loading or destroying); a refusal keeps the size and still moves the control.
    /// A width or height below 0 or above MaxExtent() raises EInvalidOperation.
    virtual void SetBounds(int left, int top, int width, int height);
    /// The largest width or height: a control inside a parent may be far larger than a window
    /// (it is clipped), a top-level window no larger than window systems allow.
    static constexpr int kMaxControlExtent = 1 << 20;
    static constexpr int kMaxWindowExtent = 32767;
    virtual int MaxExtent() const { return kMaxControlExtent; }
    TRect BoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
    virtual TRect ClientRect() const { return {0, 0, m_width, m_height}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientSize(int width, int height);

    /// Where the control stays when its parent's client area changes size: Align docks it to an
    /// edge or gives it what is left; without Align, Anchors keep the distances to the parent's
    /// edges that it had when code or loading last placed it (see TWinControl::AlignControls).
    TAlign Align() const { return m_align; }
    /// Also sets Anchors to those of the alignment.
    void SetAlign(TAlign value);
    TAnchors Anchors() const { return m_anchors; }
    void SetAnchors(TAnchors value);

    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    /// Visible, and so are all parents up to a window that is shown.
    bool Showing() const;
    virtual bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool value);
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor value);
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& value);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool value);
    THelpType HelpType() const { return m_helpType; }
    void SetHelpType(THelpType value);
    const std::string& HelpKeyword() const { return m_helpKeyword; }
    void SetHelpKeyword(const std::string& value);
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int value);
    TPopupMenuBase* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenuBase* value);

    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& value) { m_font.Assign(value); }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);
    /// Caption and Text are one value, as on the platform.
    const std::string& Caption() const { return m_text; }
    void SetCaption(const std::string& value) { SetText(value); }
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& value);

    /// A windowed control (TWinControl); answered without a cast, as loops over many children
    /// ask it.
    bool IsWindowed() const { return m_windowed; }

    TControlStyle ControlStyle() const { return m_controlStyle; }
    void SetControlStyle(TControlStyle value) { m_controlStyle = value; }

    /// Asks for a repaint of the whole control later, from the message loop. An opaque control
    /// (csOpaque) is not erased first.
    virtual void Invalidate();
    /// Paints what is pending now, without waiting for the loop.
    void Update();
    void Repaint();

    /// The top-left corner of the control within its top-level window's client area.
    TPoint WindowOrigin() const;
    /// The part of the top-level window's client area where the control shows: its rectangle
    /// clipped by every parent. Empty when it shows nowhere.
    TRect VisibleWindowRect() const;
    TPoint ClientToWindow(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    TPoint ClientToScreen(TPoint p) const;
    /// The form-level windowed control at the top (the one with the platform window).
    TWinControl* TopLevel() const;

    /// Hands a message straight to WndProc and returns its result.
    intptr_t Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    /// Every message passes here; the base hands it to Dispatch.
    virtual void WndProc(TMessage& message);
    /// Finds the handler of the message's id; messages without one go to DefaultHandler.
    /// A control with a handler of its own overrides Dispatch, answers its ids and passes the
    /// rest on to its base.
    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    /// Scales position and size by M / D (and the font when it is the control's own).
    virtual void ChangeScale(int M, int D);

    void Loaded() override;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    bool HasParent() const override { return true; }
    void Notification(TComponent* component, TOperation operation) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TContextPopupEvent OnContextPopup;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelEvent OnMouseHWheel;

protected:
    /// Raise the matching On... event.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // The wheel turned over the control, or while it has the focus and what is under the
    // pointer took no turn (WM_MOUSEWHEEL). Raises OnMouseWheel; unless that handled it, the
    // turn is added up and each whole notch goes to DoMouseWheelUp or DoMouseWheelDown, so a
    // high-resolution wheel steps as often as a plain one. Answers whether the turn was used:
    // a turn short of a notch counts as used by a control that WantsWheel.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    // Raise OnMouseWheelDown / OnMouseWheelUp; answer whether the notch was used.
    virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
    virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
    // The horizontal wheel (WM_MOUSEHWHEEL): raises OnMouseHWheel.
    virtual bool DoMouseHWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    // Whether the control uses whole notches of its own accord (or has handlers for them).
    virtual bool WantsWheel() const;
    virtual void Click();
    virtual void DblClick();
    /// The size has changed (or was first reported); raises OnResize.
    virtual void Resize();
    /// Asked before a control with a window changes size; may adjust the proposal.
    virtual bool CanResize(int& newWidth, int& newHeight);
    /// Raises OnContextPopup; `handled` keeps the popup menu away.
    virtual void DoContextPopup(TPoint mousePos, bool& handled);
    /// Whether the control's size changes are reported (Resize, CanResize): windowed controls
    /// only once their window exists.
    virtual bool SizeReportsEnabled() const { return !Loading(); }
    virtual void BoundsChanged(const TRect& oldBounds);
    /// Paints a control without a window of its own into its parent's, limited to `windowClip`
    /// (window coordinates).
    virtual void PaintInWindow(const TRect& windowClip) { (void)windowClip; }
    virtual void VisibleChanging() {}
    virtual void VisibleChanged() {}
    virtual void TextChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void EnabledChanged() { Invalidate(); }
    /// Calls `f` for each child; a control without children has none. Walks over children go
    /// through here, so the base needs no knowledge of the windowed subclass.
    virtual void ForEachChild(const std::function<void(TControl&)>& f) const { (void)f; }
    /// Called by the parent when its font, colour or hint showing changed.
    void ParentFontChanged();
    void ParentColorChanged();
    void ParentShowHintChanged();

    /// Message handlers.
    void WMMouseButton(TMessage& message);
    void WMMouseMove(TMessage& message);
    void WMContextMenu(TMessage& message);
    void WMMouseWheel(TMessage& message);

    friend class TWinControl;
    TWinControl* m_parent = nullptr; // not owning; cleared when the parent goes
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    TControlStyle m_controlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    bool m_windowed = false; // set by TWinControl
    TAlign m_align = alNone;
    TAnchors m_anchors{akLeft, akTop};
    /// The distances to the edges of the parent's client area when the control was last placed,
    /// and that area's size then.
    struct TAnchorPlace {
        int64_t Left = 0; // 64 bits: a place far out and a size may add up to more than 2^31
        int64_t Top = 0;
        int64_t Right = 0;
        int64_t Bottom = 0;
        int ParentWidth = 0;
        int ParentHeight = 0;
        bool Valid = false;
    };
    TAnchorPlace m_anchorPlace;
    /// Placed by code or by loading rather than by the parent's alignment: the anchors take the
    /// new place, and the parent arranges its aligned controls again.
    void Placed();

private:
    bool m_visible = true;
    bool m_enabled = true;
    TCursor m_cursor = crDefault;
    std::string m_hint;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    THelpType m_helpType = htContext;
    std::string m_helpKeyword;
    int m_helpContext = 0;
    TPopupMenuBase* m_popupMenu = nullptr; // not owning; cleared by Notification
    TColor m_color = clWindow;
    bool m_parentColor = false;
    TFont m_font;
    bool m_parentFont = true;
    bool m_fontFromParent = false; // the font is being copied from the parent
    std::string m_text;
    bool m_clicked = false;     // a press that may still become a click
    int m_wheelAccumulator = 0; // wheel units short of a notch, in the last direction turned
};

/// The menu that a right click brings up; forms provide TPopupMenu.
/// What a control's PopupMenu is: TPopupMenu (kt/forms/PopupMenu.h) is the one to use.
class KT_API TPopupMenuBase : public TComponent {
    KT_CLASS(TPopupMenuBase, TComponent)
public:
    using TComponent::TComponent;
    /// Shows the menu at a point of `control`'s client area and returns once it is closed.
    virtual void Popup(TControl* control, TPoint clientPos) = 0;
};

} // namespace kt
