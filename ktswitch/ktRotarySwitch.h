#pragma once
// The unit of rotary switch controls: the painter, the switch, the panel's settings objects and
// frame, and the panel.
#include "ktswitch/ktPanelFrame.h"
#include "ktswitch/ktPanelSettings.h"
#include "ktswitch/ktRotarySwitchControl.h"
#include "ktswitch/ktRotarySwitchPanel.h"
#include "ktswitch/ktSwitchPainter.h"
