#pragma once
// The unit of rotary switch controls: the painter and the switch (the panel joins them here).
#include "ktRotarySwitchControl.h"
#include "ktSwitchPainter.h"
