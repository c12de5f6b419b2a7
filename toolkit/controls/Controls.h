#pragma once
// The controls unit: everything a control or a program built on the controls includes.
#include "controls/Control.h"
#include "controls/ControlCanvas.h"
#include "controls/ControlTypes.h"
#include "controls/CustomControl.h"
#include "controls/EventLoop.h"
#include "controls/GraphicControl.h"
#include "controls/Messages.h"
#include "controls/WinControl.h"
#include "controls/WindowHost.h"
#include "controls/WindowSystem.h"
