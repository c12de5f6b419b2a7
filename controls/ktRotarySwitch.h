#pragma once
// The unit of rotary switch controls. For now it holds the painter; the switch and the panel
// join it here.
#include "ktSwitchPainter.h"
