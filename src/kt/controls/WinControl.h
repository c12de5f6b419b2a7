#pragma once
// TWinControl: a control with a window of its own. It holds child controls, takes the keyboard
// focus, has a place in its parent's tab order, and gets its window when its form is shown
// (or HandleNeeded asks). A windowed control without a parent is a top-level window.
#include "kt/Export.h"
#include "kt/controls/Control.h"
#include "kt/platform/Platform.h"

#include <span>
#include <vector>

namespace kt {

class TWindowHost;

/// A control with a window of its own: it holds child controls, takes the keyboard focus and
/// keys (OnKeyDown, OnKeyPress, OnKeyUp, OnEnter, OnExit), and is a stop of Tab (TabStop,
/// TabOrder). A top-level one (no parent) is a window of the platform; a child one draws into
/// its top-level window's back buffer.
class KT_API TWinControl : public TControl {
    KT_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return int(m_controls.size()); }
    /// Raises EListError for an index outside 0 .. ControlCount - 1.
    TControl* Controls(int index) const;

    /// The position in the parent's tab order, 0 first; -1 while the control has no parent and
    /// none was given. Writing moves the control there, shifting the others.
    TTabOrder TabOrder() const;
    void SetTabOrder(TTabOrder value);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool value);
    bool DoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool value) { m_doubleBuffered = value; }

    bool HandleAllocated() const { return m_handleAllocated; }
    /// Makes the window of this control (and its parents') if it has none yet.
    void HandleNeeded();
    /// Destroys the window of this control and its children and makes them anew (CreateWnd runs
    /// again), as a change of a window style does; nothing without a window.
    void RecreateWnd();
    /// The window of the top-level control that holds this one; null until it has a window.
    TWindowHost* Host() const;

    bool Focused() const;
    /// Visible and enabled, as are its parents, and it has a window.
    virtual bool CanFocus() const;
    void SetFocus();
    /// Moves the focus from `current` to the next (or previous) control among this control's
    /// descendants in tab order; `checkTabStop` false also takes controls that are no tab stops
    /// but then only direct children. Wraps around.
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                 bool checkParent) const;
    /// Descendants in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    /// The topmost visible child under a point of the client area (graphic controls only when
    /// `allowDisabled` or enabled); null when there is none.
    TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = false) const;

    /// Marks part of the client area for repainting from the loop; `erase` fills it with Color
    /// first.
    void InvalidateRect(const TRect& rect, bool erase);
    void Invalidate() override;

    /// A top-level control also checks that its back buffer can hold the new client area.
    void SetBounds(int left, int top, int width, int height) override;
    /// Arranges the children again (AlignControls), unless loading.
    void Realign();

    void ChangeScale(int M, int D) override;
    int MaxExtent() const override { return m_parent ? kMaxControlExtent : kMaxWindowExtent; }
    void Dispatch(TMessage& message) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    /// Makes the window. Overrides call the base first; the first size report (Resize) comes
    /// at its end.
    virtual void CreateWnd();
    virtual void DestroyWnd();
    /// What the platform window of a top-level control looks like.
    virtual void CreateParams(WindowSpec& spec);
    void CreateHandle();
    void DestroyHandle();

    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    /// Text that the user typed (UTF-8, after keyboard layouts); the base hands each byte to
    /// KeyPress through WM_CHAR.
    virtual void TextInput(const std::string& text);
    virtual void DoEnter();
    virtual void DoExit();
    /// Draws the control into its window; windowed controls without a canvas draw nothing.
    virtual void PaintWindow(const TRect& clip);
    bool SizeReportsEnabled() const override;
    void BoundsChanged(const TRect& oldBounds) override;
    /// Places the children by their Align and Anchors in the client area, as its size asks:
    /// first alTop controls down from the top, then alBottom up from the bottom, alLeft and
    /// alRight inwards from the sides, each kind in the order they stand; alClient takes what
    /// is left. Controls without Align keep the distances of their Anchors: anchored left and
    /// right they stretch, right only they move with the right edge, to neither their centre
    /// keeps its place relative to the width (likewise top and bottom). alCustom is left alone.
    virtual void AlignControls();
    /// The platform minimised, maximised or restored the top-level window.
    virtual void WindowStateChanged(WindowShowState state) { (void)state; }
    virtual void ControlsChanged() {}
    void ForEachChild(const std::function<void(TControl&)>& f) const override;
    void VisibleChanged() override;

    void WMSize(TMessage& message);
    void WMKeyDown(TMessage& message);
    void WMKeyUp(TMessage& message);
    void WMChar(TMessage& message);

private:
    friend class TControl;
    friend class TWindowHost;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    /// Paints what is pending here and below, and `windowClip` (window coordinates) over it;
    /// the top control also the areas that a larger size uncovered.
    void PaintTree(const TRect& windowClip, std::span<const TRect> exposed = {});
    /// The top level's platform window is made by its host; children share it.
    bool m_handleAllocated = false;
    std::vector<TControl*> m_controls;   // not owning; children remove themselves
    std::vector<TWinControl*> m_tabList; // not owning; windowed children in tab order
    TTabOrder m_pendingTabOrder = -1;    // asked for before the control had a parent
    bool m_tabStop = false;
    bool m_doubleBuffered = false;
    bool m_aligning = false; // in AlignControls: the children's moves are not placements
    TRect m_updateRect;      // client coordinates; empty when nothing is pending
    bool m_updateErase = false;
    bool m_descendantPending = false;    // a control inside has a pending update
    std::unique_ptr<TWindowHost> m_host; // only for a top-level control with a window
};

/// The control as a windowed one, or null; without a cast through the class tree.
inline TWinControl* AsWinControl(TControl* control) {
    return control && control->IsWindowed() ? static_cast<TWinControl*>(control) : nullptr;
}

/// Whether `control` is `ancestor` or lies inside it.
inline bool IsWithin(const TControl* control, const TControl* ancestor) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

} // namespace kt
