#pragma once
// TPopupMenu with its TMenuItems: a right click over a control that has one brings it up at
// the pointer, drawn into the control's window on top of everything. The menu is modal:
// Popup returns once it is closed (an item chosen, Escape, or a press outside it); the chosen
// item's OnClick runs after the menu has gone.
#include "kt/Export.h"
#include "kt/controls/CustomControl.h"

#include <memory>
#include <vector>

namespace kt {

class TPopupMenu;

/// One item of a TPopupMenu: a caption that runs OnClick when chosen. Items are components of
/// the form, in the menu's order; a form stream lists them inside their menu. Published:
/// Caption, Enabled, OnClick.
class KT_API TMenuItem : public TComponent {
    KT_CLASS(TMenuItem, TComponent)
public:
    /// An enabled item without caption, in no menu, owned by `owner`.
    explicit TMenuItem(TComponent* owner);
    /// Leaves its menu.
    ~TMenuItem() override;

    /// The text the menu shows; "" by default. Read when the menu opens.
    ///@{
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& value);
    ///@}
    /// Whether the item can be chosen; default true. A disabled item shows grey and ignores
    /// clicks and Enter.
    ///@{
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    ///@}
    /// The menu the item is in; null when in none.
    TPopupMenu* Menu() const { return m_menu; }
    /// Raises OnClick, as choosing the item does after the menu has gone.
    virtual void Click();

    /// Items stand inside their menu in form streams.
    bool HasParent() const override { return true; }
    /// The item's menu.
    TComponent* GetParentComponent() const override;
    /// Moves the item into `value` when that is a TPopupMenu (out of its old one).
    void SetParentComponent(TComponent* value) override;

    /// Raised when the item is chosen, with the item as sender, after the menu has closed.
    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    std::string m_caption;
    bool m_enabled = true;
    TPopupMenu* m_menu = nullptr; // not owning; the item leaves the menu when freed
};

/// A menu that a right click (or the menu key, Shift+F10) over a control whose PopupMenu it
/// is brings up at the pointer, drawn into the control's window on top of everything. The menu
/// is modal: Popup returns once it is closed (an item chosen by a click or Enter, Escape, or a
/// press outside it); the chosen item's OnClick runs after the menu has gone. Published:
/// OnPopup, and the items inside it.
///
/// A test drives it on the headless platform: when the right click has opened it, the
/// platform's HeadlessPlatform::WhenDry runs with the menu open, and a click at the centre of
/// ItemRect(IndexOf("Copy")) picks that item (docs/using.md shows it).
class KT_API TPopupMenu : public TPopupMenuBase {
    KT_CLASS(TPopupMenu, TPopupMenuBase)
public:
    /// An empty menu owned by `owner`.
    explicit TPopupMenu(TComponent* owner);
    /// Its items leave it (they stay components of their owner).
    ~TPopupMenu() override;

    /// How many items the menu holds.
    int Count() const { return int(m_items.size()); }
    /// Item `index`, 0 first; raises EListError for an index outside 0 .. Count() - 1.
    TMenuItem* Items(int index) const;
    /// The index of the first item whose Caption is `caption`, -1 when none is.
    int IndexOf(const std::string& caption) const;
    /// Appends `item`, taking it out of the menu it was in; nothing when it is here already.
    /// The menu does not own it.
    void Add(TMenuItem* item);
    /// Takes `item` out of the menu.
    void Remove(TMenuItem* item);

    /// Raises OnPopup, opens the menu at `clientPos` of `control` (moved inside the window where
    /// it would stick out) and runs the event loop until it closes; then runs the chosen item's
    /// Click. Nothing when it is open already or `control` has no window.
    void Popup(TControl* control, TPoint clientPos) override;
    /// The control the menu was last brought up for.
    TControl* PopupComponent() const { return m_popupComponent; }
    /// Whether the menu is open now.
    bool IsOpen() const { return m_open; }
    /// The rectangle of item `index` within the open menu's window coordinates (a test clicks
    /// it); empty while the menu is closed.
    TRect ItemRect(int index) const;
    /// Closes the open menu, choosing item `index` (-1: none).
    void CloseMenu(int chosen);

    /// The items that `root` owns, for writing the form stream.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

    /// Raised as the menu is about to open, with the menu as sender: a handler may change the
    /// items' captions and Enabled.
    TNotifyEvent OnPopup;

private:
    class TMenuWindow;
    std::vector<TMenuItem*> m_items; // not owning; items are components of the form
    TControl* m_popupComponent = nullptr;
    TMenuWindow* m_window = nullptr; // alive while the menu is open
    bool m_open = false;
    int m_chosen = -1;
};

} // namespace kt
