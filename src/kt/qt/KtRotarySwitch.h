#pragma once
// KtRotarySwitch: our rotary coding switch (kt::TktRotarySwitch) as a Qt widget. The widget
// hosts the switch itself on a hidden form of ours, so clicks, keys, steps and pixels are the
// switch's own: a left click turns it up, a right click down, the space bar steps up and wraps,
// the up and down arrows step without wrapping while allowArrowKeys. A click does not take the
// focus; Tab does. A refused write (a position outside the mode) changes nothing and warns.
#include "kt/Export.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace kt {
class TktRotarySwitch;
}

class KT_API KtRotarySwitch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(SwitchMode switchMode READ switchMode WRITE setSwitchMode)
    Q_PROPERTY(bool allowArrowKeys READ allowArrowKeys WRITE setAllowArrowKeys)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor RESET
                   resetBackgroundColor)
public:
    enum SwitchMode { Decimal, Hexadecimal };
    Q_ENUM(SwitchMode)

    explicit KtRotarySwitch(QWidget* parent = nullptr);
    ~KtRotarySwitch() override;

    int position() const;
    // 0 .. positionCount() - 1; another value is refused with a warning.
    void setPosition(int value);
    // 10 in Decimal, 16 in Hexadecimal.
    int positionCount() const;
    SwitchMode switchMode() const;
    void setSwitchMode(SwitchMode value);
    bool allowArrowKeys() const;
    void setAllowArrowKeys(bool value);
    // The palette's button colour until set.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& value);
    void resetBackgroundColor();

    // The switch's default size, 30 x 50.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {1, 1}; }

    // The switch itself, for what the widget does not show.
    kt::TktRotarySwitch* control() const;

signals:
    // Once per step, however it came (input or setPosition).
    void positionChanged(int position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
