#pragma once
// The forms unit: what a program's main block and its forms include.
#include "kt/controls/Controls.h"
#include "kt/forms/Application.h"
#include "kt/forms/Edit.h"
#include "kt/forms/Form.h"
#include "kt/forms/FormFile.h"
#include "kt/forms/Hints.h"
#include "kt/forms/Label.h"
#include "kt/forms/PopupMenu.h"
#include "kt/forms/Program.h"
#include "kt/forms/Resources.h"
#include "kt/forms/Screen.h"
#include "kt/forms/Timer.h"
