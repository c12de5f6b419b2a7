#pragma once
// What assistive technologies see of the program, without any D-Bus: the application at the
// root, its shown windows as children, and their controls below, each with a role, a name,
// states and, where it has them, a value, actions and text. Controls are read through their
// public state only; Collect compares what they show now with what it saw last and names the
// changes as events (focus, states, values, text, caret, children).
//
// Objects are numbered: 0 is the application, every control its own number for as long as it
// lives (FreeNotification tells when it goes). A number of a control that is gone finds null.
//
// | control                | role    | name                         | value, actions, text      |
// | form                   | frame   | caption                      |                           |
// | label                  | label   | caption                      | text                      |
// | edit box               | text    | short hint                   | text, caret; "activate"   |
// | switch                 | dial    | short hint, else "Switch N"  | position, digit as text;  |
// |                        |         | in a panel, else "Switch"    | "increase", "decrease"    |
// | switch panel           | panel   | the caption (SwitchLabel)    | Setting as description    |
// | hint window, while up  | tool tip| the hint's text              |                           |
// | open popup menu        | popup menu |                           | its items as children     |
// | its items              | menu item | caption without "&"        | "click"                   |
// | anything else windowed | filler  | short hint                   |                           |
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/graphics/Types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kt {

class TControl;
class TMenuItem;
class TPopupMenu;

using TAccessibleId = uint64_t;
constexpr TAccessibleId kAccessibleApplication = 0;

// Numbers of AT-SPI's roles and states (Atspi.Role, Atspi.StateType).
namespace atspi {
constexpr uint32_t ROLE_DIAL = 15;
constexpr uint32_t ROLE_FILLER = 20;
constexpr uint32_t ROLE_FRAME = 23;
constexpr uint32_t ROLE_LABEL = 29;
constexpr uint32_t ROLE_MENU_ITEM = 35;
constexpr uint32_t ROLE_PANEL = 39;
constexpr uint32_t ROLE_POPUP_MENU = 41;
constexpr uint32_t ROLE_TEXT = 61;
constexpr uint32_t ROLE_TOOL_TIP = 64;
constexpr uint32_t ROLE_APPLICATION = 75;

constexpr uint32_t STATE_ACTIVE = 1;
constexpr uint32_t STATE_DEFUNCT = 6;
constexpr uint32_t STATE_EDITABLE = 7;
constexpr uint32_t STATE_ENABLED = 8;
constexpr uint32_t STATE_FOCUSABLE = 11;
constexpr uint32_t STATE_FOCUSED = 12;
constexpr uint32_t STATE_RESIZABLE = 21;
constexpr uint32_t STATE_SELECTABLE = 22;
constexpr uint32_t STATE_SENSITIVE = 24;
constexpr uint32_t STATE_SHOWING = 25;
constexpr uint32_t STATE_SINGLE_LINE = 26;
constexpr uint32_t STATE_VISIBLE = 30;
} // namespace atspi

// A state set as AT-SPI sends it: bit N of the 64 is state N.
using TAccessibleStates = uint64_t;

struct KT_API TAccessibleValue {
    double Current = 0;
    double Minimum = 0;
    double Maximum = 0;
    double Increment = 1;
    std::string Text; // what is spoken: "A" for 10 on a hexadecimal switch
};

struct KT_API TAccessibleAction {
    std::string Name;
    std::string Description;
};

// One change, as Collect found it.
struct KT_API TAccessibleEvent {
    enum Kind : uint8_t {
        StateChanged, // Detail the state's name, Detail1 1 or 0
        ValueChanged, // the value's new current value in Number
        NameChanged,  // Text the new name
        DescriptionChanged,
        TextInserted,  // Detail1 the character offset, Detail2 the length, Text what came
        TextRemoved,   // likewise, Text what went
        CaretMoved,    // Detail1 the new character offset
        ChildAdded,    // Detail1 the index; Child the child
        ChildRemoved,  // Detail1 the former index; Child the former child
        Focus,         // the object took the focus
        WindowCreated, // Object the window; shown
        WindowDestroyed,
        WindowActivated,
        WindowDeactivated,
    };
    Kind What = StateChanged;
    TAccessibleId Object = 0;
    std::string Detail{};
    int Detail1 = 0;
    int Detail2 = 0;
    double Number = 0;
    std::string Text{};
    TAccessibleId Child = 0;
};

class KT_API TAccessibleTree : public TComponent {
public:
    TAccessibleTree();
    ~TAccessibleTree() override;

    // Null for the application, for a number never given and for a control that is gone.
    TControl* Find(TAccessibleId id) const;
    bool Exists(TAccessibleId id) const {
        return id == kAccessibleApplication || Find(id) != nullptr || FindItem(id) != nullptr;
    }
    TAccessibleId IdOf(TControl* control);
    // Items of an open popup menu, which are no controls.
    TMenuItem* FindItem(TAccessibleId id) const;
    TAccessibleId IdOf(TMenuItem* item);

    std::vector<TAccessibleId> Children(TAccessibleId id);
    // The parent's number; the application's own parent is nobody (nullopt).
    std::optional<TAccessibleId> Parent(TAccessibleId id);
    int IndexInParent(TAccessibleId id);

    uint32_t Role(TAccessibleId id) const;
    std::string RoleName(TAccessibleId id) const;
    std::string Name(TAccessibleId id) const;
    std::string Description(TAccessibleId id) const;
    TAccessibleStates States(TAccessibleId id) const;
    std::map<std::string, std::string> Attributes(TAccessibleId id) const;

    // Screen rectangle; `window` relative to the top-level window's client area instead.
    TRect Extents(TAccessibleId id, bool window) const;
    // Gives the control the focus; false when it cannot take it.
    bool GrabFocus(TAccessibleId id);

    std::optional<TAccessibleValue> Value(TAccessibleId id) const;
    // Turns the control to the nearest value it can take within its range; false for an object
    // without a value or a value that is not a number.
    bool SetValue(TAccessibleId id, double value);

    std::vector<TAccessibleAction> Actions(TAccessibleId id) const;
    bool DoAction(TAccessibleId id, int index);

    // Text, caret and selection in characters (code points), as AT-SPI counts.
    bool HasText(TAccessibleId id) const;
    std::string Text(TAccessibleId id) const;
    int CaretOffset(TAccessibleId id) const;
    bool SetCaretOffset(TAccessibleId id, int offset);
    // The selection as start and end offsets; none while nothing is selected.
    std::optional<std::pair<int, int>> Selection(TAccessibleId id) const;
    bool SetSelection(TAccessibleId id, int start, int end);

    // What changed since the last call (the first call only takes a picture). Numbers of
    // controls that went are forgotten here.
    std::vector<TAccessibleEvent> Collect();
    // The next Collect tells again which window is active and what has the focus, as a screen
    // reader that has just come needs to hear.
    void TellFocusAgain();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct Seen {
        std::string Name;
        std::string Description;
        TAccessibleStates States = 0;
        std::optional<double> Value;
        std::string Text;
        int Caret = 0;
        std::vector<TAccessibleId> Children;
    };
    // What every reachable object shows now, walking down from the application.
    void Picture(TAccessibleId id, std::map<TAccessibleId, Seen>& out,
                 std::vector<TAccessibleId>& order);
    Seen Look(TAccessibleId id);
    void Compare(TAccessibleId id, const Seen& before, const Seen& now,
                 std::vector<TAccessibleEvent>& events) const;

    // By component: Notification comes while the control is half destroyed.
    std::map<const TComponent*, TAccessibleId> m_ids;
    std::map<TAccessibleId, TControl*> m_controls;
    std::map<TAccessibleId, TMenuItem*> m_items;
    // The open menu's item and where it stands, as Children last found it.
    struct ItemPlace {
        TAccessibleId Menu = 0;
        TPopupMenu* Popup = nullptr;
        int Index = 0;
    };
    std::map<TAccessibleId, ItemPlace> m_itemPlaces;
    // The popup menu whose window `c` is, when it is one.
    TPopupMenu* MenuOf(const TControl* c) const;
    TAccessibleId m_next = 1;
    std::map<TAccessibleId, Seen> m_seen;
    bool m_pictured = false;
    TAccessibleId m_focus = 0; // 0: none
};

} // namespace kt
