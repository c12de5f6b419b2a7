#pragma once
// The switches as assistive technology sees them through Qt (its AT-SPI bridge): a switch is a
// dial with a value, a range, a step, the value as the switch shows it ("A" for 10) and
// Increase/Decrease actions; a panel is a grouping of such dials whose value is its setting.
// Internal to the Qt library.
class QWidget;

namespace kt::qt {

// Installs the accessible interfaces' factory; once is enough, more is harmless.
void InstallAccessibleFactory();
// Tells assistive technology that a switch turned: the single switch, or a panel's switch
// `index`.
void NotifyValueChanged(QWidget* widget, int index, int value);

} // namespace kt::qt
