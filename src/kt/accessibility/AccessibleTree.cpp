/*
 * Answers what an assistive technology may ask about the program's controls and open menu, and
 * finds what changed between two looks. Controls and menu items get numbers from one rising
 * counter when they are first met, and queries look the live object up by number each time, so a
 * freed one is simply not found. Children also records where the items of an open menu stand;
 * Parent, Extents and DoAction depend on that record. Collect walks the tree through Picture and
 * Look, hands the objects it knew before to Compare, and keeps the new picture for its next call.
 */
#include "kt/accessibility/AccessibleTree.h"

#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"
#include "kt/forms/Edit.h"
#include "kt/forms/Form.h"
#include "kt/forms/HintWindow.h"
#include "kt/forms/Hints.h"
#include "kt/forms/Label.h"
#include "kt/forms/PopupMenu.h"
#include "kt/ktswitch/ktRotarySwitch.h"

#include <algorithm>
#include <cmath>

namespace kt {

namespace {

enum class Kind : uint8_t { Form, Label, Edit, Switch, Panel, Hint, Other };

// A null pointer fails every cast and ends as Other, so callers may pass the result of Find
// unchecked; Role then answers filler for an unknown number.
Kind KindOf(const TControl* c) {
    if (dynamic_cast<const TForm*>(c))
        return Kind::Form;
    if (dynamic_cast<const TLabel*>(c))
        return Kind::Label;
    if (dynamic_cast<const TEdit*>(c))
        return Kind::Edit;
    if (dynamic_cast<const TktRotarySwitch*>(c))
        return Kind::Switch;
    if (dynamic_cast<const TktRotarySwitchPanel*>(c))
        return Kind::Panel;
    if (dynamic_cast<const THintWindow*>(c))
        return Kind::Hint;
    return Kind::Other;
}

// Characters (code points) before byte `bytes` of UTF-8 text.
int CharsBefore(const std::string& text, size_t bytes) {
    bytes = std::min(bytes, text.size());
    int n = 0;
    // UTF-8 continuation bytes have the top bits 10; counting all other bytes counts characters.
    // "aé" has three bytes and gives 2.
    for (size_t i = 0; i < bytes; ++i)
        n += (uint8_t(text[i]) & 0xC0) != 0x80;
    return n;
}

// The byte where character `chars` starts; the end for one past the last.
size_t ByteOfChar(const std::string& text, int chars) {
    // In "aéb" character 2 starts at byte 3, since é takes two bytes. A negative number matches
    // nothing and also gives the end.
    size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0xC0) != 0x80) {
            if (n == chars)
                return i;
            ++n;
        }
    }
    return text.size();
}

constexpr TAccessibleStates Bit(uint32_t state) {
    // The cast comes before the shift so that it is done in 64 bits, which states from 32 up would
    // need. State 8 gives 0x100.
    return TAccessibleStates(1) << state;
}

// Must have a name for each state that Compare watches: the result becomes a std::string, which
// cannot be made from null.
const char* StateName(uint32_t state) {
    switch (state) {
    case atspi::STATE_ACTIVE:
        return "active";
    case atspi::STATE_ENABLED:
        return "enabled";
    case atspi::STATE_FOCUSED:
        return "focused";
    case atspi::STATE_SENSITIVE:
        return "sensitive";
    case atspi::STATE_SHOWING:
        return "showing";
    case atspi::STATE_VISIBLE:
        return "visible";
    default:
        return nullptr;
    }
}

// The top-level controls that show as windows: forms, other windows, and a hint while it is up.
std::vector<TWinControl*> TopWindows() {
    std::vector<TWinControl*> out;
    for (const auto& [id, host] : TWindowSystem::Instance().Hosts()) {
        TWinControl& top = host->Top();
        auto* hint = dynamic_cast<THintWindow*>(&top);
        if (top.Visible() && (!hint || hint->Active()))
            out.push_back(&top);
    }
    return out;
}

} // namespace

TAccessibleTree::TAccessibleTree() : TComponent(nullptr) {}

// m_ids holds controls and menu items alike, so one pass unregisters all that are still alive;
// Notification has already taken out those that were freed.
TAccessibleTree::~TAccessibleTree() {
    for (const auto& [component, id] : m_ids)
        RemoveFreeNotification(const_cast<TComponent*>(component));
}

void TAccessibleTree::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Looked up by the plain component pointer, with no cast to a control or menu item, because
    // the object may already be partly destroyed.
    auto it = m_ids.find(component);
    if (it == m_ids.end())
        return;
    // A number is either a control's or an item's, so erasing it from the other map does nothing.
    // m_ids goes last because the iterator supplies the number. m_seen keeps its entry, which lets
    // the next Collect report the child as removed under its old number.
    m_controls.erase(it->second);
    m_items.erase(it->second);
    m_itemPlaces.erase(it->second);
    m_ids.erase(it);
}

TMenuItem* TAccessibleTree::FindItem(TAccessibleId id) const {
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

TAccessibleId TAccessibleTree::IdOf(TMenuItem* item) {
    // The counter moves on only when the item is new; a known item keeps its number. Numbers are
    // not given twice, so a later object at the same address gets a fresh one once Notification
    // has dropped the old entry.
    auto [it, added] = m_ids.emplace(item, m_next);
    if (added) {
        m_items.emplace(m_next++, item);
        FreeNotification(item);
    }
    return it->second;
}

TPopupMenu* TAccessibleTree::MenuOf(const TControl* c) const {
    TWinControl* top = c ? c->TopLevel() : nullptr;
    // Only a control that its top-level window's host currently names as its popup can be a menu's
    // window; a top-level control itself never is.
    if (!top || top == c || !top->Host() || top->Host()->Popup() != c)
        return nullptr;
    // The menu is a component of the form (or of a frame in it) and the one that is open.
    std::vector<TComponent*> owners{top};
    while (!owners.empty()) {
        TComponent* owner = owners.back();
        owners.pop_back();
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            TComponent* child = owner->Components(i);
            if (auto* menu = dynamic_cast<TPopupMenu*>(child); menu && menu->IsOpen())
                return menu;
            owners.push_back(child);
        }
    }
    return nullptr;
}

TControl* TAccessibleTree::Find(TAccessibleId id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

TAccessibleId TAccessibleTree::IdOf(TControl* control) {
    if (!control)
        return kAccessibleApplication;
    auto [it, added] = m_ids.emplace(control, m_next);
    if (added) {
        m_controls.emplace(m_next++, control);
        FreeNotification(control);
    }
    return it->second;
}

// Not const, because listing hands out numbers to objects met for the first time. Unknown numbers,
// menu items and controls that are not windowed have no children.
std::vector<TAccessibleId> TAccessibleTree::Children(TAccessibleId id) {
    std::vector<TAccessibleId> out;
    if (id == kAccessibleApplication) {
        for (TWinControl* w : TopWindows())
            out.push_back(IdOf(w));
        return out;
    }
    auto* w = AsWinControl(Find(id));
    if (!w)
        return out;
    if (TPopupMenu* menu = MenuOf(w)) {
        for (int i = 0; i < menu->Count(); ++i) {
            const TAccessibleId item = IdOf(menu->Items(i));
            // Written anew at each listing, so a reordered menu corrects its places here. Until an
            // item has been listed once, it has no place, and Parent, Extents and DoAction cannot
            // tell where it belongs.
            m_itemPlaces[item] = {id, menu, i};
            out.push_back(item);
        }
        return out;
    }
    for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* child = w->Controls(i);
        if (child->Visible())
            out.push_back(IdOf(child));
    }
    return out;
}

std::optional<TAccessibleId> TAccessibleTree::Parent(TAccessibleId id) {
    if (id == kAccessibleApplication)
        return std::nullopt;
    // Items are no controls and would not be found below, so their recorded place is asked first.
    if (auto place = m_itemPlaces.find(id); place != m_itemPlaces.end())
        return place->second.Menu;
    TControl* c = Find(id);
    // Top-level windows hang under the application, and so does any number that is not found;
    // IndexInParent answers -1 for the latter because the application does not list it.
    if (!c || !c->Parent())
        return kAccessibleApplication;
    return IdOf(c->Parent());
}

int TAccessibleTree::IndexInParent(TAccessibleId id) {
    const std::optional<TAccessibleId> parent = Parent(id);
    if (!parent)
        return -1;
    // Counts among what Children lists, so a hidden control has index -1 and hidden siblings
    // before a visible one are not counted.
    const std::vector<TAccessibleId> siblings = Children(*parent);
    auto it = std::find(siblings.begin(), siblings.end(), id);
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}

uint32_t TAccessibleTree::Role(TAccessibleId id) const {
    if (id == kAccessibleApplication)
        return atspi::ROLE_APPLICATION;
    if (FindItem(id))
        return atspi::ROLE_MENU_ITEM;
    // Asked before the kind, since KindOf has no value for a menu's window and would lead to
    // another role.
    if (MenuOf(Find(id)))
        return atspi::ROLE_POPUP_MENU;
    switch (KindOf(Find(id))) {
    case Kind::Form:
        return atspi::ROLE_FRAME;
    case Kind::Label:
        return atspi::ROLE_LABEL;
    case Kind::Edit:
        return atspi::ROLE_TEXT;
    case Kind::Switch:
        return atspi::ROLE_DIAL;
    case Kind::Panel:
        return atspi::ROLE_PANEL;
    case Kind::Hint:
        return atspi::ROLE_TOOL_TIP;
    case Kind::Other:
        break;
    }
    return atspi::ROLE_FILLER;
}

std::string TAccessibleTree::RoleName(TAccessibleId id) const {
    switch (Role(id)) {
    case atspi::ROLE_APPLICATION:
        return "application";
    case atspi::ROLE_FRAME:
        return "frame";
    case atspi::ROLE_LABEL:
        return "label";
    case atspi::ROLE_TEXT:
        return "text";
    case atspi::ROLE_DIAL:
        return "dial";
    case atspi::ROLE_PANEL:
        return "panel";
    case atspi::ROLE_TOOL_TIP:
        return "tool tip";
    case atspi::ROLE_POPUP_MENU:
        return "popup menu";
    case atspi::ROLE_MENU_ITEM:
        return "menu item";
    default:
        return "filler";
    }
}

std::string TAccessibleTree::Name(TAccessibleId id) const {
    // "Save && &Exit" becomes "Save & Exit": the pair yields one ampersand and skips its second
    // half, a single one is dropped, also at the very end.
    if (TMenuItem* item = FindItem(id)) {
        std::string name;
        const std::string& caption = item->Caption();
        for (size_t i = 0; i < caption.size(); ++i) { // "&&" is an ampersand, "&x" marks x
            if (caption[i] == '&') {
                if (i + 1 < caption.size() && caption[i + 1] == '&')
                    name += caption[++i];
                continue;
            }
            name += caption[i];
        }
        return name;
    }
    TControl* c = Find(id);
    if (!c)
        return {};
    const std::string hint = GetShortHint(c->Hint());
    switch (KindOf(c)) {
    case Kind::Form:
    case Kind::Label:
    case Kind::Hint:
        return c->Caption();
    case Kind::Panel:
        return static_cast<TktRotarySwitchPanel*>(c)->Labels().SwitchLabel();
    case Kind::Switch: {
        // A switch's own hint names it only when it does not follow its parent's ShowHint setting.
        // Otherwise its number in the panel comes first, counted from 1, so index 0 is "Switch 1";
        // outside a panel any hint serves before the plain word.
        if (!c->Hint().empty() && !c->ParentShowHint())
            return hint;
        if (auto* panel = dynamic_cast<TktRotarySwitchPanel*>(c->Parent()))
            for (int i = 0; i < panel->SwitchCount(); ++i)
                if (panel->Switch(i) == c)
                    return "Switch " + std::to_string(i + 1);
        return hint.empty() ? "Switch" : hint;
    }
    case Kind::Edit:
    case Kind::Other:
        break;
    }
    return hint;
}

std::string TAccessibleTree::Description(TAccessibleId id) const {
    TControl* c = Find(id);
    if (!c)
        return {};
    if (auto* panel = dynamic_cast<TktRotarySwitchPanel*>(c))
        return panel->Setting();
    // A long hint equal to the short one is left out, as it would add nothing to the short hint
    // that Name gives for many controls.
    return GetLongHint(c->Hint()) == GetShortHint(c->Hint()) ? std::string()
                                                             : GetLongHint(c->Hint());
}

TAccessibleStates TAccessibleTree::States(TAccessibleId id) const {
    if (id == kAccessibleApplication)
        return 0;
    if (TMenuItem* item = FindItem(id)) {
        TAccessibleStates s =
            Bit(atspi::STATE_VISIBLE) | Bit(atspi::STATE_SHOWING) | Bit(atspi::STATE_SELECTABLE);
        if (item->Enabled())
            s |= Bit(atspi::STATE_ENABLED) | Bit(atspi::STATE_SENSITIVE);
        return s;
    }
    TControl* c = Find(id);
    // A number without a live object carries the defunct state alone, which tells the client to
    // drop what it holds.
    if (!c)
        return Bit(atspi::STATE_DEFUNCT);
    TAccessibleStates s = 0;
    if (c->Enabled())
        s |= Bit(atspi::STATE_ENABLED) | Bit(atspi::STATE_SENSITIVE);
    if (c->Visible())
        s |= Bit(atspi::STATE_VISIBLE);
    if (c->Showing())
        s |= Bit(atspi::STATE_SHOWING);
    if (auto* w = AsWinControl(c)) {
        TWindowHost* host = w->Host();
        // A form reports whether its window is active and never that it is focused. Collect relies
        // on this: the focus it announces is always a control inside a window.
        if (KindOf(c) == Kind::Form) {
            s |= Bit(atspi::STATE_RESIZABLE);
            if (host && host->Active())
                s |= Bit(atspi::STATE_ACTIVE);
        } else if (w->TabStop() || KindOf(c) == Kind::Edit) {
            s |= Bit(atspi::STATE_FOCUSABLE);
        }
        if (w->Focused() && KindOf(c) != Kind::Form)
            s |= Bit(atspi::STATE_FOCUSED);
    }
    if (auto* edit = dynamic_cast<TEdit*>(c)) {
        s |= Bit(atspi::STATE_SINGLE_LINE);
        if (!edit->ReadOnly())
            s |= Bit(atspi::STATE_EDITABLE);
    }
    return s;
}

std::map<std::string, std::string> TAccessibleTree::Attributes(TAccessibleId id) const {
    std::map<std::string, std::string> out{{"toolkit", "ktRotarySwitch"}};
    // The spoken text travels as an attribute because the number alone loses the digit: position
    // 10 of a hexadecimal switch is 10 as value, "A" as text.
    if (std::optional<TAccessibleValue> v = Value(id))
        out["valuetext"] = v->Text;
    if (auto* panel = dynamic_cast<TktRotarySwitchPanel*>(Find(id)))
        out["setting"] = panel->Setting();
    return out;
}

TRect TAccessibleTree::Extents(TAccessibleId id, bool window) const {
    TControl* c = Find(id);
    TRect r;
    if (auto place = m_itemPlaces.find(id); place != m_itemPlaces.end()) {
        // The recorded place may be older than the menu's present state, so a closed menu or an
        // index beyond its items gives an empty rectangle instead of asking for a row that is not
        // there.
        c = Find(place->second.Menu);
        if (!c || !place->second.Popup->IsOpen() ||
            place->second.Index >= place->second.Popup->Count())
            return {};
        r = place->second.Popup->ItemRect(place->second.Index);
    } else if (c) {
        const TPoint origin = c->WindowOrigin();
        r = {origin.X, origin.Y, origin.X + c->Width(), origin.Y + c->Height()};
    } else {
        return {};
    }
    auto* top = c->TopLevel();
    // Up to here the rectangle is relative to the top-level window. A control at 10,20 of size 40
    // by 40 is 10,20,50,60; with the window at 100,200 on the screen it becomes 110,220,150,260.
    // Without a host there is no screen position to add.
    if (window || !top || !top->Host())
        return r;
    const TRect screen = top->Host()->ScreenBounds();
    return {r.Left + screen.Left, r.Top + screen.Top, r.Right + screen.Left, r.Bottom + screen.Top};
}

bool TAccessibleTree::GrabFocus(TAccessibleId id) {
    auto* w = AsWinControl(Find(id));
    if (!w || !w->CanFocus())
        return false;
    w->SetFocus();
    // Asks again rather than assuming success, so the caller learns whether the focus really
    // arrived.
    return w->Focused();
}

std::optional<TAccessibleValue> TAccessibleTree::Value(TAccessibleId id) const {
    auto* sw = dynamic_cast<TktRotarySwitch*>(Find(id));
    if (!sw)
        return std::nullopt;
    TAccessibleValue v;
    v.Current = sw->Position();
    // Positions start at 0, which is also the default Minimum, so ten positions have the maximum
    // 9.
    v.Maximum = sw->PositionCount() - 1;
    const int p = sw->Position();
    // The digit table has 16 entries; the range check keeps the index inside it, and a position
    // beyond is written in decimal.
    v.Text = sw->SwitchMode() == smHexadecimal && p >= 0 && p < 16
                 ? std::string(1, "0123456789ABCDEF"[p])
                 : std::to_string(p);
    return v;
}

bool TAccessibleTree::SetValue(TAccessibleId id, double value) {
    auto* sw = dynamic_cast<TktRotarySwitch*>(Find(id));
    // Must come before the conversion below: turning NaN into an int is undefined, and infinity is
    // refused too instead of being taken as the last position.
    if (!sw || !std::isfinite(value) || !sw->Enabled())
        return false;
    // With ten positions, 3.6 turns to 4, 99 to 9 and -2 to 0. Clamping while still a double keeps
    // huge values from overflowing the int.
    const double clamped = std::clamp(std::round(value), 0.0, double(sw->PositionCount() - 1));
    sw->SetPosition(int(clamped));
    return true;
}

// The order is a contract with DoAction, which takes index 0 of a switch as up and 1 as down, and
// which uses the length of this list to check the index.
std::vector<TAccessibleAction> TAccessibleTree::Actions(TAccessibleId id) const {
    if (FindItem(id))
        return {{"click", "Chooses the item"}};
    switch (KindOf(Find(id))) {
    case Kind::Switch:
        return {{"increase", "Turns the switch one position up"},
                {"decrease", "Turns the switch one position down"}};
    case Kind::Edit:
        return {{"activate", "Gives the edit box the focus"}};
    default:
        return {};
    }
}

bool TAccessibleTree::DoAction(TAccessibleId id, int index) {
    if (TMenuItem* item = FindItem(id)) {
        auto place = m_itemPlaces.find(id);
        // The place dates from the last Children call, so it is checked against the menu as it is
        // now: open, long enough, and with this very item at that index. Otherwise another item
        // could be chosen.
        if (index != 0 || !item->Enabled() || place == m_itemPlaces.end() ||
            !place->second.Popup->IsOpen() || place->second.Index >= place->second.Popup->Count() ||
            place->second.Popup->Items(place->second.Index) != item)
            return false;
        place->second.Popup->CloseMenu(place->second.Index);
        return true;
    }
    TControl* c = Find(id);
    if (!c || !c->Enabled() || index < 0 || size_t(index) >= Actions(id).size())
        return false;
    if (auto* sw = dynamic_cast<TktRotarySwitch*>(c)) {
        const int to = sw->Position() + (index == 0 ? 1 : -1);
        // The switch does not wrap: at either end the action leaves the position alone and still
        // counts as done.
        if (to >= 0 && to < sw->PositionCount())
            sw->SetPosition(to);
        return true;
    }
    // Only edit boxes get here, since other controls have no actions and failed the index check
    // above.
    return GrabFocus(id);
}

bool TAccessibleTree::HasText(TAccessibleId id) const {
    const Kind k = KindOf(Find(id));
    return k == Kind::Edit || k == Kind::Label;
}

std::string TAccessibleTree::Text(TAccessibleId id) const {
    // HasText is true only for a control that was found, so Find cannot be null here.
    return HasText(id) ? Find(id)->Text() : std::string();
}

int TAccessibleTree::CaretOffset(TAccessibleId id) const {
    auto* edit = dynamic_cast<TEdit*>(Find(id));
    if (!edit)
        return 0;
    // The edit box counts in bytes and clients in characters, and the caret is reported at the end
    // of the selection. With "é" selected in "aéb", start 1 plus length 2 is byte 3, which is
    // character 2.
    return CharsBefore(edit->Text(), size_t(edit->SelStart() + edit->SelLength()));
}

bool TAccessibleTree::SetCaretOffset(TAccessibleId id, int offset) {
    auto* edit = dynamic_cast<TEdit*>(Find(id));
    // An offset equal to the number of characters is allowed: it puts the caret behind the last
    // one.
    if (!edit || offset < 0 || offset > CharsBefore(edit->Text(), edit->Text().size()))
        return false;
    edit->SetSelStart(int(ByteOfChar(edit->Text(), offset)));
    edit->SetSelLength(0);
    return true;
}

std::optional<std::pair<int, int>> TAccessibleTree::Selection(TAccessibleId id) const {
    auto* edit = dynamic_cast<TEdit*>(Find(id));
    if (!edit || edit->SelLength() == 0)
        return std::nullopt;
    const std::string& t = edit->Text();
    return std::pair{CharsBefore(t, size_t(edit->SelStart())),
                     CharsBefore(t, size_t(edit->SelStart() + edit->SelLength()))};
}

bool TAccessibleTree::SetSelection(TAccessibleId id, int start, int end) {
    auto* edit = dynamic_cast<TEdit*>(Find(id));
    // Zero for anything but an edit box, so that the text is not touched before the check below
    // has refused the null pointer.
    const int count = edit ? CharsBefore(edit->Text(), edit->Text().size()) : 0;
    if (!edit || start < 0 || end < start || end > count)
        return false;
    const int from = int(ByteOfChar(edit->Text(), start));
    edit->SetSelStart(from);
    // The length is a difference of byte positions: characters 1 to 2 of "aéb" run from byte 1 to
    // byte 3, so the length is 2, not 1. Equal start and end leave nothing selected.
    edit->SetSelLength(int(ByteOfChar(edit->Text(), end)) - from);
    return true;
}

TAccessibleTree::Seen TAccessibleTree::Look(TAccessibleId id) {
    Seen s;
    s.Name = Name(id);
    s.Description = Description(id);
    s.States = States(id);
    if (std::optional<TAccessibleValue> v = Value(id))
        s.Value = v->Current;
    s.Text = Text(id);
    s.Caret = CaretOffset(id);
    s.Children = Children(id);
    return s;
}

void TAccessibleTree::Picture(TAccessibleId id, std::map<TAccessibleId, Seen>& out,
                              std::vector<TAccessibleId>& order) {
    Seen s = Look(id);
    // Copied before the record is moved into the map, as the walk below still needs the list.
    const std::vector<TAccessibleId> children = s.Children;
    // An object already in the picture is not entered again, so each number stands once in the
    // order and the walk cannot go round in circles.
    if (!out.emplace(id, std::move(s)).second)
        return;
    order.push_back(id);
    for (TAccessibleId child : children)
        Picture(child, out, order);
}

void TAccessibleTree::Compare(TAccessibleId id, const Seen& before, const Seen& now,
                              std::vector<TAccessibleEvent>& events) const {
    using E = TAccessibleEvent;
    if (before.Name != now.Name)
        events.push_back({.What = E::NameChanged, .Object = id, .Text = now.Name});
    if (before.Description != now.Description)
        events.push_back({.What = E::DescriptionChanged, .Object = id, .Text = now.Description});
    // Only these states raise events; a change of another one, such as editable, passes silently
    // and is seen when the client next asks for the states.
    for (uint32_t state : {atspi::STATE_ENABLED, atspi::STATE_SENSITIVE, atspi::STATE_SHOWING,
                           atspi::STATE_VISIBLE, atspi::STATE_FOCUSED, atspi::STATE_ACTIVE}) {
        const bool was = before.States & Bit(state), is = now.States & Bit(state);
        if (was != is)
            events.push_back(
                {.What = E::StateChanged, .Object = id, .Detail = StateName(state), .Detail1 = is});
    }
    // A form's change of activity is told twice on purpose of the protocol's two event kinds: as a
    // state above and as a window event here.
    if (Role(id) == atspi::ROLE_FRAME && (before.States ^ now.States) & Bit(atspi::STATE_ACTIVE))
        events.push_back({.What = (now.States & Bit(atspi::STATE_ACTIVE)) ? E::WindowActivated
                                                                          : E::WindowDeactivated,
                          .Object = id});
    if (now.Value && before.Value != now.Value)
        events.push_back({.What = E::ValueChanged, .Object = id, .Number = *now.Value});
    if (before.Text != now.Text) {
        // The part that changed: what lies between the common start and the common end.
        const std::string& a = before.Text;
        const std::string& b = now.Text;
        const auto continuation = [](char c) { return (uint8_t(c) & 0xC0) == 0x80; };
        size_t head = 0;
        while (head < a.size() && head < b.size() && a[head] == b[head])
            ++head;
        // The bytes may first differ inside a character. "é" and "è" share their first byte, so
        // head stops at 1 and goes back to 0; the whole character then counts as replaced.
        while (head > 0 && ((head < a.size() && continuation(a[head])) ||
                            (head < b.size() && continuation(b[head]))))
            --head;
        size_t tail = 0;
        // Leaving out the head keeps the two common parts from overlapping. From "aa" to "aaa" the
        // head is 2, nothing is left of the old text, the tail stays 0, and one "a" is inserted at
        // offset 2.
        while (tail < a.size() - head && tail < b.size() - head &&
               a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
            ++tail;
        // The tail must also begin on a character: "é" and "©" share only their last byte, which
        // is given back here.
        while (tail > 0 && continuation(a[a.size() - tail]))
            --tail;
        // One offset serves both events because the text before head is the same in both. The
        // removal is told first, so a client that applies them in turn ends with the new text.
        const int at = CharsBefore(a, head);
        const std::string gone = a.substr(head, a.size() - head - tail);
        const std::string came = b.substr(head, b.size() - head - tail);
        if (!gone.empty())
            events.push_back({.What = E::TextRemoved,
                              .Object = id,
                              .Detail1 = at,
                              .Detail2 = CharsBefore(gone, gone.size()),
                              .Text = gone});
        if (!came.empty())
            events.push_back({.What = E::TextInserted,
                              .Object = id,
                              .Detail1 = at,
                              .Detail2 = CharsBefore(came, came.size()),
                              .Text = came});
    }
    if (before.Caret != now.Caret)
        events.push_back({.What = E::CaretMoved, .Object = id, .Detail1 = now.Caret});
    // Compared by number, not by position, so a mere change of order raises nothing. From 1,2,3 to
    // 1,3,4 child 2 is removed with its old index 1, and child 4 is added with its new index 2.
    for (size_t i = 0; i < before.Children.size(); ++i)
        if (std::find(now.Children.begin(), now.Children.end(), before.Children[i]) ==
            now.Children.end())
            events.push_back({.What = E::ChildRemoved,
                              .Object = id,
                              .Detail1 = int(i),
                              .Child = before.Children[i]});
    for (size_t i = 0; i < now.Children.size(); ++i)
        if (std::find(before.Children.begin(), before.Children.end(), now.Children[i]) ==
            before.Children.end())
            events.push_back(
                {.What = E::ChildAdded, .Object = id, .Detail1 = int(i), .Child = now.Children[i]});
}

void TAccessibleTree::TellFocusAgain() {
    // Makes the remembered state differ from the present one, so the next comparison finds the
    // focus and the active window as changes. This works only once a picture exists, as the first
    // Collect reports no events.
    m_focus = 0;
    for (auto& [id, seen] : m_seen)
        if (Role(id) == atspi::ROLE_FRAME)
            seen.States &= ~Bit(atspi::STATE_ACTIVE);
}

std::vector<TAccessibleEvent> TAccessibleTree::Collect() {
    std::map<TAccessibleId, Seen> now;
    std::vector<TAccessibleId> order; // the tree's order, parents before children
    Picture(kAccessibleApplication, now, order);
    std::vector<TAccessibleEvent> events;
    if (m_pictured) {
        for (TAccessibleId id : order) {
            auto before = m_seen.find(id);
            if (before == m_seen.end())
                continue; // new: its parent's ChildAdded tells of it
            Compare(id, before->second, now[id], events);
        }
        // Windows: those that came and went under the application.
        const Seen& app = now[kAccessibleApplication];
        const std::vector<TAccessibleId>& old = m_seen[kAccessibleApplication].Children;
        for (TAccessibleId w : app.Children)
            if (std::find(old.begin(), old.end(), w) == old.end())
                events.push_back({.What = TAccessibleEvent::WindowCreated, .Object = w});
        // The application lists shown windows only, so hiding a form counts as destroyed here too.
        // If it is shown again it is created anew, under the same number as long as the control
        // lives.
        for (TAccessibleId w : old)
            if (std::find(app.Children.begin(), app.Children.end(), w) == app.Children.end())
                events.push_back({.What = TAccessibleEvent::WindowDestroyed, .Object = w});
    }
    // The focus: one event for the object that has it now.
    TAccessibleId focus = 0;
    for (const auto& [id, seen] : now)
        if (seen.States & Bit(atspi::STATE_FOCUSED)) {
            // A control can keep the focus within a window that is not active; only the one in the
            // active window counts.
            if (auto* top = Find(id) ? Find(id)->TopLevel() : nullptr;
                top && top->Host() && top->Host()->Active())
                focus = id;
        }
    // Losing the focus raises no Focus event but sets m_focus to 0 below, so the same object is
    // announced again when the focus returns to it.
    if (m_pictured && focus != m_focus && focus != 0)
        events.push_back({.What = TAccessibleEvent::Focus, .Object = focus});
    m_focus = focus;
    // Numbers of what is gone stay unknown from now on; Notification already dropped them.
    m_seen = std::move(now);
    m_pictured = true;
    return events;
}

} // namespace kt
