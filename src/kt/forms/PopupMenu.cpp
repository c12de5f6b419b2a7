/*
 * Shows a list of items as a modal menu drawn inside the form's own window. Popup builds a
 * TMenuWindow, hands it to the window host and runs the event loop until m_open turns false. The
 * window's mouse, key and message handlers end the menu through CloseMenu, which records the
 * choice and clears m_open, so the chosen item's Click runs from Popup once the window is gone.
 * Menu and items point at each other without owning; Add, Remove and both destructors keep the two
 * sides in step.
 */
#include "kt/forms/PopupMenu.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/controls/EventLoop.h"
#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"

#include <algorithm>

namespace kt {

// The open menu: a windowed control at the top of the form's children.
class TPopupMenu::TMenuWindow : public TCustomControl {
public:
    static constexpr int Padding = 3;
    static constexpr int TextMargin = 18;

    // Sizes the window once from the captions as they stand. The canvas gets the font first
    // because TextHeight and TextWidth measure with it. With a text height of 13 a row is 13 + 6 =
    // 19, so three items give a height of 3 * 19 + 2 * 3 = 63; a widest caption of 50 gives a
    // width of 50 + 2 * 18 = 86, and 60 is the least.
    TMenuWindow(TPopupMenu& menu, TFont font) : TCustomControl(nullptr), m_menu(menu) {
        m_controlStyle = TControlStyle{csOpaque};
        SetParentFont(false);
        Font().Assign(font);
        Canvas().Font().Assign(font);
        m_itemHeight = Canvas().TextHeight("0") + 6;
        int width = 60;
        for (int i = 0; i < menu.Count(); ++i)
            width = std::max(width, Canvas().TextWidth(menu.Items(i)->Caption()) + 2 * TextMargin);
        SetBounds(0, 0, width, menu.Count() * m_itemHeight + 2 * Padding);
    }

    int ItemHeight() const { return m_itemHeight; }
    TRect ItemRect(int i) const {
        // With rows of 19, item 2 runs from 3 + 2 * 19 = 41 down to 60, where item 3 would begin.
        return {Padding, Padding + i * m_itemHeight, Width() - Padding,
                Padding + (i + 1) * m_itemHeight};
    }
    // Gives -1 over the padding around the rows, which SetHot takes as no hot row.
    int ItemAt(int x, int y) const {
        for (int i = 0; i < m_menu.Count(); ++i)
            if (ItemRect(i).Contains({x, y}))
                return i;
        return -1;
    }

protected:
    void Paint() override {
        TCanvas& c = Canvas();
        const int w = Width(), h = Height();
        c.Brush().SetColor(clMenu);
        c.FillRect(ClientRect());
        c.Brush().SetColor(clBtnShadow);
        c.FillRect({0, h - 1, w, h});
        c.FillRect({w - 1, 0, w, h});
        c.Brush().SetColor(clBtnHighlight);
        c.FillRect({0, 0, w - 1, 1});
        c.FillRect({0, 0, 1, h - 1});
        c.Font().Assign(Font());
        for (int i = 0; i < m_menu.Count(); ++i) {
            TMenuItem* item = m_menu.Items(i);
            TRect r = ItemRect(i);
            // The arrow keys can make a disabled row hot, so the highlight tests Enabled as well.
            const bool hot = i == m_hot && item->Enabled();
            if (hot) {
                c.Brush().SetColor(clHighlight);
                c.FillRect(r);
            }
            c.Font().SetColor(!item->Enabled() ? clGrayText : hot ? clHighlightText : clMenuText);
            // The clear brush keeps the text from painting a background over the highlight; it
            // goes back to solid for the next row's fill.
            c.Brush().SetStyle(bsClear);
            c.TextOut(r.Left + TextMargin, r.Top + 3, item->Caption());
            c.Brush().SetStyle(bsSolid);
        }
    }
    void MouseMove(TShiftState, int x, int y) override { SetHot(ItemAt(x, y)); }
    // A release over the padding or a disabled item leaves the menu open. The button is not looked
    // at.
    void MouseUp(TMouseButton, TShiftState, int x, int y) override {
        int i = ItemAt(x, y);
        if (i >= 0 && m_menu.Items(i)->Enabled())
            m_menu.CloseMenu(i);
    }
    // Down wraps by the remainder: with three items it goes from 2 to (2 + 1) % 3 = 0, and from no
    // hot row (-1) to 0. The test n > 0 keeps an empty menu from dividing by zero.
    void KeyDown(uint16_t& key, TShiftState) override {
        const int n = m_menu.Count();
        if (key == VK_ESCAPE)
            m_menu.CloseMenu(-1);
        else if (key == VK_RETURN && m_hot >= 0 && m_menu.Items(m_hot)->Enabled())
            m_menu.CloseMenu(m_hot);
        else if (n > 0 && (key == VK_DOWN || key == VK_UP))
            SetHot(key == VK_DOWN ? (m_hot + 1) % n : (m_hot + n - 1) % n);
    }
    // WM_CANCELMODE closes the menu without a choice. The answer to WM_GETDLGCODE claims the
    // arrows, Enter and Escape for KeyDown, which dialog navigation would otherwise take.
    void Dispatch(TMessage& message) override {
        if (message.Msg == WM_CANCELMODE) {
            m_menu.CloseMenu(-1);
            return;
        }
        if (message.Msg == WM_GETDLGCODE) {
            message.Result = DLGC_WANTALLKEYS;
            return;
        }
        TCustomControl::Dispatch(message);
    }

private:
    // Called on each mouse move, so it repaints only when the hot row really changes.
    void SetHot(int i) {
        if (i == m_hot)
            return;
        m_hot = i;
        Invalidate();
    }

    TPopupMenu& m_menu;
    int m_itemHeight = 0;
    int m_hot = -1;
};

const TClassInfo& TMenuItem::StaticClass() {
    using C = TMenuItem;
    static const auto info = TClassBuilder<C>("TMenuItem")
                                 .String("Caption", &C::Caption, &C::SetCaption)
                                 .Boolean("Enabled", &C::Enabled, &C::SetEnabled, true)
                                 .Event("OnClick", &C::OnClick)
                                 .Build();
    return *info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Without this the menu would keep a pointer to a freed item.
TMenuItem::~TMenuItem() {
    if (m_menu)
        m_menu->Remove(this);
}

void TMenuItem::SetCaption(const std::string& value) {
    if (value == m_caption)
        return;
    m_caption = value;
}

void TMenuItem::SetEnabled(bool value) {
    if (value == m_enabled)
        return;
    m_enabled = value;
}

void TMenuItem::Click() {
    OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    return m_menu;
}

// The old menu is left first, whatever `value` is: null or a component that is no TPopupMenu
// leaves the item in no menu.
void TMenuItem::SetParentComponent(TComponent* value) {
    if (m_menu)
        m_menu->Remove(this);
    if (auto* menu = dynamic_cast<TPopupMenu*>(value))
        menu->Add(this);
}

const TClassInfo& TPopupMenu::StaticClass() {
    using C = TPopupMenu;
    static const auto info = TClassBuilder<C>("TPopupMenu").Event("OnPopup", &C::OnPopup).Build();
    return *info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TPopupMenuBase(owner) {}

// Items may outlive the menu; with m_menu cleared their destructors do not call Remove on a freed
// menu.
TPopupMenu::~TPopupMenu() {
    for (TMenuItem* item : m_items)
        item->m_menu = nullptr;
}

TMenuItem* TPopupMenu::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return m_items[size_t(index)];
}

int TPopupMenu::IndexOf(const std::string& caption) const {
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->Caption() == caption)
            return i;
    return -1;
}

void TPopupMenu::Add(TMenuItem* item) {
    if (item->m_menu == this)
        return;
    // An item is in one menu at most, so it leaves the old one before m_menu is overwritten.
    if (item->m_menu)
        item->m_menu->Remove(item);
    m_items.push_back(item);
    item->m_menu = this;
}

// For an item of another menu nothing changes: the erase finds nothing, and m_menu is cleared only
// when it points here.
void TPopupMenu::Remove(TMenuItem* item) {
    std::erase(m_items, item);
    if (item->m_menu == this)
        item->m_menu = nullptr;
}

void TPopupMenu::GetChildren(const TGetChildProc& proc, TComponent* root) {
    for (TMenuItem* item : m_items)
        if (item->Owner() == root)
            proc(item);
}

TRect TPopupMenu::ItemRect(int index) const {
    if (!m_window)
        return {};
    TRect r = m_window->ItemRect(index);
    return {r.Left + m_window->Left(), r.Top + m_window->Top(), r.Right + m_window->Left(),
            r.Bottom + m_window->Top()};
}

// Only sets state. The window stays alive until RunUntil sees m_open false and Popup cleans up, so
// the window's own handlers can call this without being destroyed while they run.
void TPopupMenu::CloseMenu(int chosen) {
    m_chosen = chosen;
    m_open = false;
}

void TPopupMenu::Popup(TControl* control, TPoint clientPos) {
    if (m_open || !control)
        return;
    TWinControl* top = control->TopLevel();
    TWindowHost* host = top ? top->Host() : nullptr;
    if (!host)
        return;
    m_popupComponent = control;
    // Raised before the window is made, because the constructor measures the captions and counts
    // the items.
    OnPopup(this);
    auto window = std::make_unique<TMenuWindow>(*this, top->Font());
    // At the pointer, moved back inside the window where it would stick out.
    TPoint at = control->ClientToWindow(clientPos);
    // In a client width of 400, a menu 86 wide asked for at 390 moves to 400 - 86 = 314. When the
    // menu is wider than the client area the outer max gives 0, so its left edge stays visible.
    at.X = std::max(0, std::min(at.X, top->ClientWidth() - window->Width()));
    at.Y = std::max(0, std::min(at.Y, top->ClientHeight() - window->Height()));
    window->SetBounds(at.X, at.Y, window->Width(), window->Height());
    window->SetParent(top);
    m_window = window.get();
    m_open = true;
    m_chosen = -1;
    host->SetPopup(window.get());
    // The form may go while the menu is open (closed by the system, freed by a handler).
    const WindowId hostWindow = host->Window();
    // Looks the host up by its id, since a pointer kept from before the loop could dangle by now.
    auto leave = [&] {
        if (TWindowHost* h = TWindowSystem::Instance().Find(hostWindow))
            h->SetPopup(nullptr);
        m_window = nullptr;
        if (m_open)
            m_chosen = -1; // the loop ended without a choice: the program is ending
        m_open = false;
    };
    // An exception out of the loop must also detach the popup and clear m_open, or the menu could
    // not be opened again.
    try {
        TEventLoop::Instance().RunUntil([this] { return !m_open; });
    } catch (...) {
        leave();
        throw;
    }
    leave();
    window.reset(); // leaves the form, which repaints what it covered
    // The index is checked again because handlers may have removed items while the loop ran. Click
    // comes last, with m_open already false, so its handler can bring this menu up again.
    if (m_chosen >= 0 && m_chosen < Count())
        Items(m_chosen)->Click();
}

} // namespace kt
