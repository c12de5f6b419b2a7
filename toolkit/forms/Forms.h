#pragma once
// The forms unit: what a program's main block and its forms include.
#include "controls/Controls.h"
#include "forms/Application.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Hints.h"
#include "forms/Label.h"
#include "forms/PopupMenu.h"
#include "forms/Program.h"
#include "forms/Resources.h"
#include "forms/Screen.h"
#include "forms/Timer.h"
