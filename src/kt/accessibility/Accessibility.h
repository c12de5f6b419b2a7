#pragma once
// Screen readers and other assistive technologies reach the program through AT-SPI 2:
//
//   Application->Initialize();
//   StartAccessibility();        // before Run: costs nothing until the first frame is shown
//
// After the first frame the session bus is asked whether the desktop's accessibility is on; the
// program answers on the accessibility bus while it is, and only listens for it otherwise.
// KT_ACCESSIBILITY=0 keeps it off, KT_ACCESSIBILITY=1 turns it on whatever the session says.
// Platforms that cannot watch another descriptor (SDL) go without.
#include "kt/Export.h"

namespace kt {

class TAccessibleTree;

KT_API void StartAccessibility();
KT_API void StopAccessibility();
// The tree the server shows; null before StartAccessibility.
KT_API TAccessibleTree* AccessibleTree();

} // namespace kt
