/*
 * Presents single switches, panels and the switches inside a panel to Qt's accessibility layer.
 * Factory picks an interface by the widget's class, and value, range and actions of both kinds of
 * switch go through one base class that reaches the real switch by three virtual methods. A panel
 * makes its children on demand and keeps their registered ids, while the children read the panel
 * live. In the other direction NotifyValueChanged finds the interface of a widget, or of one
 * child, and sends the event. Both widgets install the factory while they are constructed, before
 * their interfaces can be asked for.
 */
#include "kt/qt/KtAccessible.h"

#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace kt::qt {

namespace {

// The digit a switch shows for a position: 0 to 9, then A to F.
QString Digit(int position) {
    // Base 16 serves both modes, since 0 to 9 read the same in each; 10 becomes "a" and then "A".
    return QString::number(position, 16).toUpper();
}

// What both kinds of switch answer: value, range, step and the two actions, on a position
// that stops at the ends as the arrow keys do.
class SwitchValue : public QAccessibleValueInterface {
public:
    // The three hooks a kind of switch supplies. Valid positions run from 0 to Count() - 1.
    virtual int Position() const = 0;
    virtual int Count() const = 0;
    virtual void SetPosition(int value) = 0;

    QVariant currentValue() const override { return Position(); }
    // Nothing is clamped here; the range is checked behind SetPosition.
    void setCurrentValue(const QVariant& value) override { SetPosition(value.toInt()); }
    // The last position, not the count: 9 for ten positions, 15 for sixteen.
    QVariant maximumValue() const override { return Count() - 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // The action interface's answers; each class derives from it in its own way.
    static QStringList Actions() {
        return {QAccessibleActionInterface::increaseAction(),
                QAccessibleActionInterface::decreaseAction()};
    }
    // Steps by one from the position read at the start. With ten positions an increase at 8 gives
    // 9 and at 9 does nothing, so there is no wrap and no refused write. An unknown name is
    // ignored.
    void Act(const QString& name) {
        const int p = Position();
        if (name == QAccessibleActionInterface::increaseAction() && p < Count() - 1)
            SetPosition(p + 1);
        else if (name == QAccessibleActionInterface::decreaseAction() && p > 0)
            SetPosition(p - 1);
    }
    static QStringList KeysOf(const QString& name) {
        if (name == QAccessibleActionInterface::increaseAction())
            return {QStringLiteral("Up")};
        if (name == QAccessibleActionInterface::decreaseAction())
            return {QStringLiteral("Down")};
        return {};
    }
};

// QAccessibleWidget supplies geometry, state and place in the tree, and is itself an action
// interface, so this class adds just the value interface as a base.
class SwitchAccessible : public QAccessibleWidget, public SwitchValue {
public:
    explicit SwitchAccessible(KtRotarySwitch* w) : QAccessibleWidget(w, QAccessible::Dial) {}
    // The constructor accepts no other widget class, which is what makes the static cast correct.
    KtRotarySwitch* Switch() const { return static_cast<KtRotarySwitch*>(widget()); }
    int Position() const override { return Switch()->position(); }
    int Count() const override { return Switch()->positionCount(); }
    void SetPosition(int value) override { Switch()->setPosition(value); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Digit(Position());
        return QAccessibleWidget::text(t);
    }
    // Each cast goes to the exact base before it becomes a void pointer. The bases lie at
    // different addresses within the object, and Qt turns the pointer straight back into the
    // interface it asked for.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The actions are ours, not QAccessibleWidget's.
    QStringList actionNames() const override { return Actions(); }
    void doAction(const QString& name) override { Act(name); }
    QStringList keyBindingsForAction(const QString& name) const override { return KeysOf(name); }
};

// One switch of a panel: no widget of its own, so no object.
class PanelSwitchAccessible : public QAccessibleInterface,
                              public SwitchValue,
                              public QAccessibleActionInterface {
public:
    QStringList actionNames() const override { return Actions(); }
    void doAction(const QString& name) override { Act(name); }
    QStringList keyBindingsForAction(const QString& name) const override { return KeysOf(name); }
    PanelSwitchAccessible(KtRotarySwitchPanel* panel, int index) : m_panel(panel), m_index(index) {}

    int Position() const override { return m_panel ? m_panel->switchPosition(m_index) : 0; }
    int Count() const override {
        // The mode belongs to the panel, so its switches share one range.
        return m_panel && m_panel->switchMode() == KtRotarySwitchPanel::Hexadecimal ? 16 : 10;
    }
    void SetPosition(int value) override {
        if (m_panel)
            m_panel->setSwitchPosition(m_index, value);
    }

    // The index is compared with the present count: a child made for index 5 turns invalid when
    // the panel shrinks to four switches and valid again when it grows back.
    bool isValid() const override { return m_panel && m_index < m_panel->numSwitches(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Asks Qt for the panel's registered interface instead of keeping a pointer, which could
    // outlive it.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_panel.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            // The panel's accessible name goes before its caption, and the number counts from 1:
            // index 2 in a panel named "Address" is "Address 3".
            const QString own = m_panel->accessibleName();
            return (own.isEmpty() ? m_panel->caption() : own) + ' ' + QString::number(m_index + 1);
        }
        case QAccessible::Value:
            return Digit(Position());
        case QAccessible::Description:
            return m_panel->accessibleDescription();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // The rectangle is relative to the panel, but assistive technology expects screen
        // coordinates. Moving the corner is enough, as the size stays the same.
        const QRect r = m_panel->switchRect(m_index);
        return QRect(m_panel->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Dial; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = m_panel->isEnabled();
        // Qt's keyboard focus is on the panel as a whole, so both must hold: the panel has it, and
        // its focused switch is this one.
        s.focused = m_panel->hasFocus() && m_panel->focusedSwitch() == m_index;
        s.disabled = !m_panel->isEnabled();
        s.invisible = !m_panel->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

private:
    // Becomes null by itself when the panel is destroyed; isValid and the position methods test
    // for that.
    QPointer<KtRotarySwitchPanel> m_panel;
    int m_index;
};

// The panel's own interface. Its children have no QObject through which Qt could find or free
// them, so this class registers them and removes them again.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(KtRotarySwitchPanel* w)
        : QAccessibleWidget(w, QAccessible::Grouping) {}
    // Qt's registry owns the children. With no object of theirs to be destroyed, they would stay
    // registered after the panel if they were not deleted here.
    ~PanelAccessible() {
        for (QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }
    KtRotarySwitchPanel* Panel() const { return static_cast<KtRotarySwitchPanel*>(widget()); }

    int childCount() const override { return Panel()->numSwitches(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the list in order, so that an entry's place equals its switch index: asking an
        // empty list for child 2 makes 0, 1 and 2. Entries beyond a reduced count stay and serve
        // again when the panel grows.
        while (m_children.size() <= index)
            m_children.push_back(QAccessible::registerAccessibleInterface(
                new PanelSwitchAccessible(Panel(), int(m_children.size()))));
        return QAccessible::accessibleInterface(m_children[index]);
    }
    // Looks among the children already made, without making new ones; entries left over from a
    // larger panel count as not found.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < m_children.size() && i < childCount(); ++i)
            if (QAccessible::accessibleInterface(m_children[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Panel()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (Panel()->switchRect(i).contains(p))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int i = Panel()->hasFocus() ? Panel()->focusedSwitch() : -1;
        return i >= 0 ? child(i) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Panel()->setting();
        if (t == QAccessible::Name && Panel()->accessibleName().isEmpty())
            return Panel()->caption();
        return QAccessibleWidget::text(t);
    }

private:
    // Mutable because const queries such as child() fill it. Ids are kept instead of pointers, and
    // entry i belongs to switch i.
    mutable QList<QAccessible::Id> m_children;
};

// Subclasses of the two widgets match as well. Null tells Qt that this factory does not know the
// object, so it can look elsewhere.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* sw = qobject_cast<KtRotarySwitch*>(object))
        return new SwitchAccessible(sw);
    if (auto* panel = qobject_cast<KtRotarySwitchPanel*>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    // A local static is initialised once, even with several threads, so each widget's constructor
    // can call this without adding the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void NotifyValueChanged(QWidget* widget, int index, int value) {
    // Without a listening client no interfaces are created just for a turn of the switch.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // A negative index means the widget itself. child() gives null for an index outside the panel,
    // hence the second test below.
    if (iface && index >= 0)
        iface = iface->child(index);
    if (!iface)
        return;
    // Built from the interface and not from an object, since a panel's child has none.
    QAccessibleValueChangeEvent event(iface, value);
    QAccessible::updateAccessibility(&event);
}

} // namespace kt::qt
