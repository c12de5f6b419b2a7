#pragma once
// The unit of rotary switch controls: the painter, the switch, the panel's settings objects and
// frame, and the panel.
#include "kt/ktswitch/ktPanelFrame.h"
#include "kt/ktswitch/ktPanelSettings.h"
#include "kt/ktswitch/ktRotarySwitchControl.h"
#include "kt/ktswitch/ktRotarySwitchPanel.h"
#include "kt/ktswitch/ktSwitchPainter.h"
