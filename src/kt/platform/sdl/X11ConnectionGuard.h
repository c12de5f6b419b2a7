#pragma once

namespace kt {

// When the X server goes away, Xlib's own handler calls exit(), whose clean-up then tears down
// windows over the dead connection and spins there. Ours reports one line and leaves at once.
// Does nothing unless SDL drives X11.
void GuardX11Connection();

} // namespace kt
