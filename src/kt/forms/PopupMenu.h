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

class KT_API TMenuItem : public TComponent {
    KT_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    TPopupMenu* Menu() const { return m_menu; }
    // Raises OnClick.
    virtual void Click();

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;

    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    std::string m_caption;
    bool m_enabled = true;
    TPopupMenu* m_menu = nullptr; // not owning; the item leaves the menu when freed
};

class KT_API TPopupMenu : public TPopupMenuBase {
    KT_CLASS(TPopupMenu, TPopupMenuBase)
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    int Count() const { return int(m_items.size()); }
    // Raises EListError for an index outside 0 .. Count - 1.
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    void Popup(TControl* control, TPoint clientPos) override;
    // The control the menu was last brought up for.
    TControl* PopupComponent() const { return m_popupComponent; }
    bool IsOpen() const { return m_open; }
    // The rectangle of item `index` within the open menu's window coordinates (tests click it).
    TRect ItemRect(int index) const;
    // Closes the open menu, choosing item `index` (-1: none).
    void CloseMenu(int chosen);

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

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
