#pragma once
// The controls unit: everything a control or a program built on the controls includes.
#include "kt/controls/Control.h"
#include "kt/controls/ControlCanvas.h"
#include "kt/controls/ControlTypes.h"
#include "kt/controls/CustomControl.h"
#include "kt/controls/EventLoop.h"
#include "kt/controls/GraphicControl.h"
#include "kt/controls/Messages.h"
#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"
