// The Qt widgets against our own controls: pixels equal to switch-render at the device size,
// one signal a step, refused writes, Tab through Qt and our widgets, keys, disabled widgets.
// Run at QT_SCALE_FACTOR 1, 1.5 and 2: every expectation is in device pixels.
#include "kt/forms/Application.h"
#include "kt/forms/Timer.h"
#include "kt/ktswitch/ktRotarySwitchPanel.h"
#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// What switch-render draws, as 32-bit pixels.
QImage Rendered(int w, int h, bool hex, int position, const QColor& background) {
    // The directory and the picture in it go when this function returns, so the picture is loaded
    // into memory before that.
    QTemporaryDir dir;
    const QString out = dir.filePath("switch.png");
    QProcess p;
    // QColor::name gives "#d4d0c8" for D4, D0, C8; mid(1) drops the hash sign, and upper case
    // makes it D4D0C8.
    p.start(KT_SWITCH_RENDER,
            {"--width", QString::number(w), "--height", QString::number(h), "--mode",
             hex ? "hexadecimal" : "decimal", "--position", QString::number(position),
             "--background", background.name().mid(1).toUpper(), "--output", out});
    // A failed run is only logged here. The picture then loads as a null image of size 0 x 0,
    // Differing returns -1 for it, and the caller's comparison with 0 fails.
    if (!p.waitForFinished() || p.exitCode() != 0)
        qWarning() << "switch-render:" << p.readAllStandardError();
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

// The widget as Qt shows it, in device pixels.
QImage Shown(QWidget& w) {
    // grab renders at the widget's device ratio, so a 30 x 50 widget at 1.5 gives 45 x 75 pixels.
    // The fixed format puts both sides of a comparison in the same layout.
    QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // This changes only the ratio noted on the image; the pixels and their number stay as they
    // are.
    image.setDevicePixelRatio(1);
    return image;
}

// Counts the differing pixels, or gives -1 if the sizes differ. Callers compare with 0, so a wrong
// size fails as well and no pixel outside an image is read.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The centre is in the panel's own coordinates, which QTest::mouseClick expects. Switches count
// from 0 at the left: a left click at Centre(panel, 1) turns "0000" into "0100".
QPoint Centre(const KtRotarySwitchPanel& panel, int i) {
    return panel.switchRect(i).center();
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared, with initTestCase
// before them. A slot whose name ends in _data supplies the rows for the test of the same name.
// `ratio` is filled by initTestCase and read by the tests that compute device sizes.
class WidgetsTest : public QObject {
    Q_OBJECT
    double ratio = 1;

private slots:
    // The order matters: the variable is set first, then the platform is asked for before any of
    // our widgets exists, so neither the environment nor an early caller may decide the choice.
    void initTestCase() {
        // A program that links the widgets opens our application on the guest platform,
        // whatever KT_PLATFORM says and whoever asks first.
        qputenv("KT_PLATFORM", "headless");
        QCOMPARE(kt::Platform::Select()->Name(), "guest");
        kt::Application->Initialize();
        QCOMPARE(kt::Application->GetPlatform()->Name(), "guest");
        // Child processes inherit this environment, so the value is taken out before the tests
        // start switch-render and form-render.
        qunsetenv("KT_PLATFORM");
        // A plain widget that is never shown is enough to learn the ratio, which includes
        // QT_SCALE_FACTOR.
        QWidget probe;
        ratio = probe.devicePixelRatioF();
        qInfo("device pixel ratio %g", ratio);
    }

    // The column names and types must match the QFETCH lines of the test below, or the fetch fails
    // at run time.
    void switchPixelsAreSwitchRendersAtTheDeviceSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<int>("position");
        QTest::addColumn<QColor>("background");
        QTest::newRow("default size decimal 0")
            << 30 << 50 << false << 0 << QColor(0xF0, 0xF0, 0xF0);
        QTest::newRow("demo size decimal 4") << 40 << 70 << false << 4 << QColor(0xD4, 0xD0, 0xC8);
        QTest::newRow("hexadecimal A") << 30 << 50 << true << 10 << QColor(Qt::white);
        QTest::newRow("large hexadecimal F") << 90 << 150 << true << 15 << QColor(0x20, 0x40, 0x80);
    }
    void switchPixelsAreSwitchRendersAtTheDeviceSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, hex);
        QFETCH(int, position);
        QFETCH(QColor, background);
        KtRotarySwitch sw;
        sw.resize(width, height);
        // The mode comes before the position, because positions 10 to 15 are refused while the
        // switch is decimal.
        sw.setSwitchMode(hex ? KtRotarySwitch::Hexadecimal : KtRotarySwitch::Decimal);
        sw.setPosition(position);
        sw.setBackgroundColor(background);
        // At ratio 1.5 the 30 x 50 row becomes 45 x 75 and the 40 x 70 row 60 x 105. switch-render
        // is asked for exactly this size.
        const int dw = int(std::lround(width * ratio)), dh = int(std::lround(height * ratio));
        const QImage shown = Shown(sw);
        QCOMPARE(sw.control()->Width(), dw); // drawn at the device size, not scaled up
        QCOMPARE(Differing(shown, Rendered(dw, dh, hex, position, background)), 0);
    }

    // Our own panel, in a form that form-render draws at KT_SCALE set to the widget's ratio.
    void panelPixelsAreOurPanelsAtTheSameScale() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(8);
        panel.setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel.setSetting("104A022F");
        panel.show();
        const QImage shown = Shown(panel);
        // These are device pixels of our own control. The Qt widget can be up to a pixel larger,
        // since its size is rounded up, so both pictures are cut to this area below.
        const int w = panel.control()->Width(), h = panel.control()->Height();
        QVERIFY(w > 250 * ratio && h > 60 * ratio); // eight switches and their caption

        QTemporaryDir dir;
        const QString out = dir.filePath("panel.png");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child process gets the scale; the environment of this test stays unchanged.
        env.insert("KT_SCALE", QString::number(ratio));
        p.setProcessEnvironment(env);
        p.start(KT_FORM_RENDER, {KT_PANEL_FORM, "--output", out});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        // The form's picture is cropped from its top left corner to the panel's size, so the rest
        // of the form does not count.
        const QImage drawn = QImage(out).convertToFormat(QImage::Format_RGB32).copy(0, 0, w, h);
        QCOMPARE(Differing(shown.copy(0, 0, w, h), drawn), 0);
    }

    void theSwitchSteps_OnceASignal_AndRefusesBadWrites() {
        KtRotarySwitch sw;
        QCOMPARE(sw.sizeHint(), QSize(30, 50));
        QCOMPARE(sw.focusPolicy(), Qt::TabFocus);
        QCOMPARE(sw.backgroundColor(), sw.palette().color(QPalette::Button));
        sw.show();
        // The spy starts before the first click, so its count covers every change in this test:
        // two left clicks, one right click and the write of 9 make four.
        QSignalSpy spy(&sw, &KtRotarySwitch::positionChanged);
        QTest::mouseClick(&sw, Qt::LeftButton);
        QTest::mouseClick(&sw, Qt::LeftButton);
        QCOMPARE(sw.position(), 2);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        QVERIFY(!sw.hasFocus()); // a click does not take the focus
        // A right click steps back, from 2 to 1, and sends the third signal.
        QTest::mouseClick(&sw, Qt::RightButton);
        QCOMPARE(sw.position(), 1);
        sw.setPosition(9);
        QTest::mouseClick(&sw, Qt::LeftButton); // the end is not passed
        QCOMPARE(sw.position(), 9);
        QCOMPARE(spy.count(), 4);

        // The expected warning has to be announced before the call that prints it. It covers one
        // message, and the test fails if that message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitch::position: .+"));
        sw.setPosition(10);
        QCOMPARE(sw.position(), 9);
        QCOMPARE(spy.count(), 4);
        // Hexadecimal raises the number of positions from 10 to 16, so 15 is accepted now although
        // 10 was refused just before.
        sw.setSwitchMode(KtRotarySwitch::Hexadecimal);
        sw.setPosition(15);
        QCOMPARE(sw.positionCount(), 16);
        QCOMPARE(sw.position(), 15);
    }

    void keysStepAFocusedSwitch_ArrowsOnlyWhenAllowed() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* sw = new KtRotarySwitch(&window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(sw);
        window.show();
        // Without an active window the switch cannot hold the keyboard focus that the rest of the
        // test needs.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        sw->setFocus(Qt::TabFocusReason);
        QSignalSpy spy(sw, &KtRotarySwitch::positionChanged);
        QTest::keyClick(sw, Qt::Key_Up);
        QTest::keyClick(sw, Qt::Key_Up);
        QTest::keyClick(sw, Qt::Key_Down);
        QCOMPARE(sw->position(), 1);
        QTest::keyClick(sw, Qt::Key_Down);
        QTest::keyClick(sw, Qt::Key_Down); // stops at 0
        QCOMPARE(sw->position(), 0);
        // The positions ran 0, 1, 2, 1, 0. That is four changes; the last Down at 0 sends no
        // signal.
        QCOMPARE(spy.count(), 4);
        sw->setPosition(9);
        QTest::keyClick(sw, Qt::Key_Space); // wraps
        QCOMPARE(sw->position(), 0);
        sw->setAllowArrowKeys(false);
        // At 0 an allowed Up would give 1, so staying at 0 shows that the key was ignored.
        QTest::keyClick(sw, Qt::Key_Up);
        QCOMPARE(sw->position(), 0);

        // Disabling the Qt widget must reach our control inside it. A left click or a space would
        // each turn 0 to 1, so the unchanged position shows that both are ignored.
        sw->setEnabled(false);
        QVERIFY(!sw->control()->Enabled());
        QTest::mouseClick(sw, Qt::LeftButton);
        QTest::keyClick(sw, Qt::Key_Space);
        QCOMPARE(sw->position(), 0);
    }

    void thePanelKeepsItsRulesAndMessages() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(4);
        panel.setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel.show();
        QSignalSpy spy(&panel, &KtRotarySwitchPanel::settingChanged);
        panel.setSetting("a0F1");
        QCOMPARE(panel.setting(), QString("a0F1")); // as written; a turn rewrites it
        // The lower-case "a" is read as the digit 10 and turns the first switch, although the text
        // keeps its case.
        QCOMPARE(panel.control()->Switch(0)->Position(), 10);
        // The refused writes and the change of mode below are measured against this count: none of
        // them may send settingChanged.
        const int before = spy.count();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::setting: .+"));
        // Two digits do not fit four switches, so the whole text is refused.
        panel.setSetting("00");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::setting: .+"));
        panel.setSetting("12G4"); // no digit at all
        panel.setSwitchMode(KtRotarySwitchPanel::Decimal);
        // The setting is read after the change of mode, so the check below depends only on the
        // refused write and not on how the mode treats A and F.
        const QString decimal = panel.setting();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::setting: .+"));
        panel.setSetting("129A"); // A is no decimal digit: nothing turns, not even 1 2 9
        QCOMPARE(panel.setting(), decimal);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::numSwitches: "
                                                              "[\\s\\S]*must not exceed 8192"));
        // 1 << 20 is 1048576, far above the limit of 8192 named in the warning; the panel keeps
        // its four switches.
        panel.setNumSwitches(1 << 20);
        QCOMPARE(panel.numSwitches(), 4);
        QCOMPARE(spy.count(), before);

        panel.setSetting("0000");
        // The write of "0000" may have sent a signal of its own, so counting restarts here and
        // covers the mouse turns only.
        spy.clear();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, Centre(panel, 1));
        QCOMPARE(panel.setting(), QString("0100"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("0100"));
        QTest::mouseClick(&panel, Qt::RightButton, {}, Centre(panel, 1));
        QTest::mouseClick(&panel, Qt::RightButton, {}, Centre(panel, 1)); // stops at 0
        QCOMPARE(panel.setting(), QString("0000"));
        // The left click and the first right click changed the setting; the second right click
        // found the switch at 0 and sent nothing.
        QCOMPARE(spy.count(), 2);
    }

    void thePanelTakesItsArrangedSizeAtTheDeviceRatio() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(8);
        panel.setSwitchSize({30, 50});
        const QSize hint = panel.sizeHint(); // arranges real switches: the geometry is there now
        const kt::TktRotarySwitchPanel& ours = *panel.control();
        // The Qt property is in logical pixels, our control in device pixels. At ratio 1.5,
        // lround(1.5 * 96) is 144 and MulDiv(30, 144, 96) is 45.
        QCOMPARE(ours.Switches().Width(), kt::MulDiv(30, int(std::lround(ratio * 96)), 96));
        QCOMPARE(panel.switchSize(), QSize(30, 50));
        QCOMPARE(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        // Rounding up keeps the widget from cutting our panel off: 101 device pixels at ratio 1.5
        // are 67.3 logical ones, so the hint is 68.
        QCOMPARE(hint, QSize(int(std::ceil(ours.Width() / ratio)),
                             int(std::ceil(ours.Height() / ratio))));
        // The panel has taken the hinted size by itself, with no layout and without being shown.
        QCOMPARE(panel.size(), panel.sizeHint());
        const QSize eight = panel.sizeHint();
        panel.setNumSwitches(2);
        QVERIFY(panel.sizeHint().width() < eight.width());

        // A width of 0 is refused with a warning, and the size set before stays in force.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::switchSize"));
        panel.setSwitchSize({0, 50});
        QCOMPARE(panel.switchSize(), QSize(30, 50));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::labelFont"));
        QFont huge = panel.labelFont();
        // The size is changed on a copy of the font; the refused write leaves the panel at 8
        // points.
        huge.setPointSize(100000);
        panel.setLabelFont(huge);
        QCOMPARE(panel.labelFont().pointSize(), 8);

        panel.setInnerMargin(20);
        QCOMPARE(panel.innerMargin(), 20);
        // The margin scales like the switches: 20 becomes 30 at ratio 1.5, while innerMargin still
        // reads back 20.
        QCOMPARE(ours.InnerMargin(), kt::MulDiv(20, int(std::lround(ratio * 96)), 96));
    }

    void ourTimersRunOnQtsLoop() {
        KtRotarySwitch sw; // our application on Qt's loop
        kt::TTimer timer(nullptr);
        // The sink is a TObject so that a TNotifyEvent can be bound to its Tick method.
        struct Sink : kt::TObject {
            int ticks = 0;
            void Tick(kt::TObject*) { ++ticks; }
        } sink;
        timer.SetInterval(20);
        timer.SetOnTimer(kt::TNotifyEvent::Make(&sink, &Sink::Tick));
        // The macro runs Qt's event loop while it waits, at most 2 seconds. Two ticks show that
        // the timer repeats and does not fire just once.
        QTRY_VERIFY_WITH_TIMEOUT(sink.ticks >= 2, 2000);
        timer.SetEnabled(false);
        const int ticks = sink.ticks;
        // 100 ms is five intervals of 20 ms, time enough for a timer that was still running to
        // tick again.
        QTest::qWait(100);
        QCOMPARE(sink.ticks, ticks);
    }

    void hostileValuesLeaveASoundPanel() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(8);
        panel.show();
        // This is the hint with the starting margins and spacing. The writes of 5, 5 and 2 in the
        // loop must lead back to exactly this size.
        const QSize before = panel.sizeHint();
        // Values near and at the limits of int would overflow if they were scaled or summed
        // without care. After each one, ordinary values must still take effect.
        for (int v : {1 << 30, -(1 << 30), INT_MAX, INT_MIN}) {
            panel.setInnerMargin(v);
            panel.setOuterMargin(v);
            panel.setSpacing(v);
            panel.setInnerMargin(5);
            panel.setOuterMargin(5);
            panel.setSpacing(2);
        }
        // A huge switch size is followed by the ordinary one, whatever became of the first write.
        panel.setSwitchSize({32767, 32767});
        panel.setSwitchSize({30, 50});
        panel.setNumSwitches(0); // ignored, as by our panel
        panel.setNumSwitches(-5);
        QCOMPARE(panel.numSwitches(), 8);
        QCOMPARE(panel.sizeHint(), before);
        QVERIFY(!panel.grab().isNull());
        // The last of the eight switches must still be where switchRect says and react there, so
        // only the last digit changes.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, Centre(panel, 7));
        QCOMPARE(panel.setting(), QString("00000001"));
    }

    // Qt's tab order follows the order in which the children are created, so the four widgets are
    // made in the order the test walks them.
    void tabWalksFromQtThroughEverySwitchAndOutAgain() {
        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* sw = new KtRotarySwitch(&window);
        auto* panel = new KtRotarySwitchPanel(&window);
        auto* last = new QLineEdit(&window);
        auto* layout = new QHBoxLayout(&window);
        // The casts give the braced list a single element type, which the range-based loop needs.
        for (QWidget* w : {(QWidget*)first, (QWidget*)sw, (QWidget*)panel, (QWidget*)last})
            layout->addWidget(w);
        panel->setNumSwitches(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sw);
        QTest::keyClick(sw, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel);
        // For Qt the panel is one focus widget, but Tab stops at each of its three switches. Only
        // the Tab sent at the last one leaves the panel for the line edit after it.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(panel->focusedSwitch(), i);
            QTest::keyClick(panel, Qt::Key_Up); // the focused switch steps
            QCOMPARE(panel->setting()[i], QChar('1'));
            QTest::keyClick(panel, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), last);
        QTest::keyClick(last, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), panel);
        // Entered backwards, the panel starts at its last switch, index 2.
        QCOMPARE(panel->focusedSwitch(), 2);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QCOMPARE(panel->focusedSwitch(), 1);
        // The first of these two goes from switch 1 to switch 0, the second leaves the panel for
        // the single switch before it.
        QTest::keyClick(panel, Qt::Key_Backtab);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), sw);
    }

    void assistiveTechnologyReadsAndTurnsTheSwitches() {
        QWidget window;
        auto* sw = new KtRotarySwitch(&window);
        auto* panel = new KtRotarySwitchPanel(&window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(sw);
        layout->addWidget(panel);
        sw->setAccessibleName("Volume");
        sw->setSwitchMode(KtRotarySwitch::Hexadecimal);
        // Position 10 is valid only because the mode was made hexadecimal first.
        sw->setPosition(10);
        panel->setNumSwitches(3);
        panel->setCaption("Address");
        panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel->setSetting("0F0");
        window.show();

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(sw);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Dial);
        QCOMPARE(a->text(QAccessible::Name), QString("Volume"));
        // The text value is the digit on the dial, "A", while the value interface below gives the
        // number 10.
        QCOMPARE(a->text(QAccessible::Value), QString("A"));
        QAccessibleValueInterface* value = a->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 10);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 15);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QAccessibleActionInterface* actions = a->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        QSignalSpy turned(sw, &KtRotarySwitch::positionChanged);
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(sw->position(), 11);
        QCOMPARE(a->text(QAccessible::Value), QString("B"));
        // A write through the value interface counts as a change too: 10 to 11 and 11 to 15 are
        // the two signals, and the increase at 15 adds none.
        value->setCurrentValue(15);
        actions->doAction(QAccessibleActionInterface::increaseAction()); // the end holds
        QCOMPARE(sw->position(), 15);
        QCOMPARE(turned.count(), 2);

        QAccessibleInterface* p = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(p->role(), QAccessible::Grouping);
        QCOMPARE(p->text(QAccessible::Value), QString("0F0"));
        // Each switch of the panel is a child of its own, although there is no Qt widget for it.
        QCOMPARE(p->childCount(), 3);
        QAccessibleInterface* second = p->child(1);
        QVERIFY(second && second->isValid());
        QCOMPARE(p->indexOfChild(second), 1);
        QCOMPARE(second->parent(), p);
        QCOMPARE(second->role(), QAccessible::Dial);
        // Children are indexed from 0 but named from 1, so child(1) is "Address 2" after the
        // panel's caption.
        QCOMPARE(second->text(QAccessible::Name), QString("Address 2"));
        QCOMPARE(second->text(QAccessible::Value), QString("F"));
        QCOMPARE(second->valueInterface()->maximumValue().toInt(), 15);
        QSignalSpy changed(panel, &KtRotarySwitchPanel::settingChanged);
        // Turning a child changes the panel's setting, F to E in the middle digit, and the panel
        // sends one signal for it.
        second->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(panel->setting(), QString("0E0"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(p->text(QAccessible::Value), QString("0E0"));
        // childAt takes screen coordinates, hence the mapping. It must return the very interface
        // that child(2) returns, as the pointers are compared.
        const QPoint centre = panel->mapToGlobal(panel->switchRect(2).center());
        QCOMPARE(p->childAt(centre.x(), centre.y()), p->child(2));
        // A set accessible name takes the place of the caption in the children's names.
        panel->setAccessibleName("Port");
        QCOMPARE(p->child(0)->text(QAccessible::Name), QString("Port 1"));
        // The number of children follows the panel while its interface is in use.
        panel->setNumSwitches(2);
        QCOMPARE(p->childCount(), 2);
    }
};

// The macro supplies main and creates the QApplication before the test object runs. The moc file
// is included below because a Q_OBJECT class defined in a .cpp file needs its generated code here.
QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
