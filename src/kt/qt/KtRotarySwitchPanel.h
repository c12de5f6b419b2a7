#pragma once
// KtRotarySwitchPanel: our panel of rotary switches (kt::TktRotarySwitchPanel) as a Qt widget.
// The widget hosts the panel itself on a hidden form of ours: its setting rules, layout, pixels
// and messages are the panel's own. It takes the size the panel arranges itself to (fixed size
// policy). Tab and Shift+Tab walk through its switches one by one and on to the next widget. A
// refused write changes nothing and warns with the panel's message.
#include "kt/Export.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

namespace kt {
class TktRotarySwitchPanel;
}

class KT_API KtRotarySwitchPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString setting READ setting WRITE setSetting NOTIFY settingChanged)
    Q_PROPERTY(int numSwitches READ numSwitches WRITE setNumSwitches)
    Q_PROPERTY(SwitchMode switchMode READ switchMode WRITE setSwitchMode)
    Q_PROPERTY(QSize switchSize READ switchSize WRITE setSwitchSize)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(LabelPosition labelPosition READ labelPosition WRITE setLabelPosition)
    Q_PROPERTY(NumbersPosition numbersPosition READ numbersPosition WRITE setNumbersPosition)
    Q_PROPERTY(bool labelVisible READ labelVisible WRITE setLabelVisible)
    Q_PROPERTY(bool numbersVisible READ numbersVisible WRITE setNumbersVisible)
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(int innerMargin READ innerMargin WRITE setInnerMargin)
    Q_PROPERTY(int outerMargin READ outerMargin WRITE setOuterMargin)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont)
    Q_PROPERTY(bool allowArrowKeys READ allowArrowKeys WRITE setAllowArrowKeys)
public:
    enum SwitchMode { Decimal, Hexadecimal };
    Q_ENUM(SwitchMode)
    enum LabelPosition { LeftTop, LeftBottom, RightTop, RightBottom };
    Q_ENUM(LabelPosition)
    enum NumbersPosition { Top, Bottom };
    Q_ENUM(NumbersPosition)
    // NoBorder: X11's headers make "None" a macro.
    enum BorderStyle { Lowered, NoBorder, Raised, Single };
    Q_ENUM(BorderStyle)

    explicit KtRotarySwitchPanel(QWidget* parent = nullptr);
    ~KtRotarySwitchPanel() override;

    // One hexadecimal digit a switch, first switch first, as the switches' mode allows.
    QString setting() const;
    void setSetting(const QString& value);
    int numSwitches() const;
    void setNumSwitches(int value);
    SwitchMode switchMode() const;
    void setSwitchMode(SwitchMode value);
    // In device-independent pixels, as every size here.
    QSize switchSize() const;
    void setSwitchSize(const QSize& value);
    QString caption() const;
    void setCaption(const QString& value);
    LabelPosition labelPosition() const;
    void setLabelPosition(LabelPosition value);
    NumbersPosition numbersPosition() const;
    void setNumbersPosition(NumbersPosition value);
    bool labelVisible() const;
    void setLabelVisible(bool value);
    bool numbersVisible() const;
    void setNumbersVisible(bool value);
    BorderStyle borderStyle() const;
    void setBorderStyle(BorderStyle value);
    int innerMargin() const;
    void setInnerMargin(int value);
    int outerMargin() const;
    void setOuterMargin(int value);
    int spacing() const;
    void setSpacing(int value);
    QFont labelFont() const;
    void setLabelFont(const QFont& value);
    bool allowArrowKeys() const;
    void setAllowArrowKeys(bool value);

    // The size the panel arranges itself to.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The panel itself, for what the widget does not show.
    kt::TktRotarySwitchPanel* control() const;
    // The switch that has the focus inside the panel, from 0; -1 when none.
    int focusedSwitch() const;
    // The position of switch `index` (from 0), and turning it as a click would, with
    // settingChanged; a position outside the mode or an index outside the panel is refused.
    int switchPosition(int index) const;
    void setSwitchPosition(int index, int position);
    // Where switch `index` (from 0) is, in the widget's coordinates; empty outside the panel.
    QRect switchRect(int index) const;

signals:
    // Once per step of a switch, with the setting already rewritten.
    void settingChanged(const QString& setting);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
