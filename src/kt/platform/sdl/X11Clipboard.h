#pragma once
// The CLIPBOARD selection when SDL drives X11. SDL 2.26 reads a large selection, one sent in
// pieces (ICCCM's INCR), as empty, and serves its own only in one piece; this does both.
#include <memory>
#include <string>

struct SDL_Window;

namespace kt {

class X11Clipboard {
public:
    // Null unless `window` is an X11 window. Any of SDL's windows will do: it leads to SDL's
    // connection, on which our text is served. Must go before SDL_Quit closes that connection.
    static std::unique_ptr<X11Clipboard> Open(SDL_Window* window);
    virtual ~X11Clipboard() = default;

    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
};

} // namespace kt
