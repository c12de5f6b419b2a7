/*
 * Declares a table of function pointers for SDL and Xlib and redirects the plain function names to
 * it, so calls written the usual way go through the table. The two name lists feed both the
 * table's members and the lookups in Load, while the redirecting macros at the end are written out
 * by hand and have to match the lists. Pointers are null until Load fills them, so Load must
 * return true before the first call through these names. A file that defines
 * KT_SDL_API_IMPLEMENTATION before the include gets the table without the redirection.
 */
#pragma once
// SDL and Xlib, loaded when a program picks the SDL platform rather than when it starts: a
// program linked to libSDL2 maps some fifty libraries (sound, Wayland, D-Bus...) before main,
// which the X11 platform needs none of. The SDL platform's files include this instead of SDL's
// and Xlib's headers; the names below then call through a table that Load fills.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
// X.h names a constant of XQueryBestSize so; the platform interface names a type.
#undef CursorShape

#include <string>

// clang-format off
#define KT_SDL_FUNCTIONS(X) \
    X(SDL_AddEventWatch) \
    X(SDL_ConvertPixels) \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_CreateSystemCursor) \
    X(SDL_CreateWindow) \
    X(SDL_DelEventWatch) \
    X(SDL_DestroyWindow) \
    X(SDL_FreeCursor) \
    X(SDL_FreeSurface) \
    X(SDL_GetClipboardText) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetDesktopDisplayMode) \
    X(SDL_GetDisplayBounds) \
    X(SDL_GetDisplayDPI) \
    X(SDL_GetError) \
    X(SDL_GetGlobalMouseState) \
    X(SDL_GetModState) \
    X(SDL_GetMouseState) \
    X(SDL_GetNumVideoDisplays) \
    X(SDL_GetPixelFormatName) \
    X(SDL_GetWindowFlags) \
    X(SDL_GetWindowFromID) \
    X(SDL_GetWindowID) \
    X(SDL_GetWindowPosition) \
    X(SDL_GetWindowSize) \
    X(SDL_GetWindowSurface) \
    X(SDL_GetWindowWMInfo) \
    X(SDL_HideWindow) \
    X(SDL_Init) \
    X(SDL_MaximizeWindow) \
    X(SDL_MinimizeWindow) \
    X(SDL_PollEvent) \
    X(SDL_PushEvent) \
    X(SDL_Quit) \
    X(SDL_RaiseWindow) \
    X(SDL_RegisterEvents) \
    X(SDL_RestoreWindow) \
    X(SDL_SetClipboardText) \
    X(SDL_SetCursor) \
    X(SDL_SetHint) \
    X(SDL_SetWindowBordered) \
    X(SDL_SetWindowIcon) \
    X(SDL_SetWindowPosition) \
    X(SDL_SetWindowResizable) \
    X(SDL_SetWindowSize) \
    X(SDL_SetWindowTitle) \
    X(SDL_ShowSimpleMessageBox) \
    X(SDL_ShowWindow) \
    X(SDL_StartTextInput) \
    X(SDL_StopTextInput) \
    X(SDL_UnionRect) \
    X(SDL_UpdateWindowSurfaceRects) \
    X(SDL_WaitEvent) \
    X(SDL_WaitEventTimeout) \
    X(SDL_free)

// Kept apart from the SDL names because Load looks these up through the libX11 handle. A name
// added to either list also needs its macro below: without one, a call would still compile against
// the real header but would refer to the library directly and need it at link time.
#define KT_XLIB_FUNCTIONS(X) \
    X(XCheckIfEvent) \
    X(XPending) \
    X(XPutBackEvent) \
    X(XQueryPointer) \
    X(XSetIOErrorHandler) \
    X(XSync)
// clang-format on

namespace kt::sdlapi {

// Each member has the name of the function it points to. That lets one list entry serve as the
// member's name, the text given to dlsym and the name in the redirecting macro.
struct Functions {
// The type comes from the library header, so SDL_Quit becomes a member of type void (*)(void). The
// operand of decltype is not evaluated, so naming the function here creates no link-time reference
// to it. The leading :: picks the global function, not the member of the same name being declared.
#define KT_SDL_API_MEMBER(f) decltype(&::f) f = nullptr;
    // These expansions have to come before the redirecting macros. Once SDL_Init is a macro, the
    // argument f would be replaced by the table expression, and the member declaration would no
    // longer compile.
    KT_SDL_FUNCTIONS(KT_SDL_API_MEMBER)
    KT_XLIB_FUNCTIONS(KT_SDL_API_MEMBER)
#undef KT_SDL_API_MEMBER
};

// One table for the whole program, defined in SdlApi.cpp. Load writes it and the macros read it
// without a lock, so loading has to finish before other threads use these names.
extern Functions Api;

// Loads libSDL2 and libX11 once; false with `error` set when either or a function is missing.
bool Load(std::string& error);

} // namespace kt::sdlapi

#ifndef KT_SDL_API_IMPLEMENTATION
// clang-format off
#define SDL_AddEventWatch (::kt::sdlapi::Api.SDL_AddEventWatch)
// A macro is not expanded again inside its own expansion, so the member name at the end stays
// plain. SDL_ConvertPixels(1, 1, ...) becomes (::kt::sdlapi::Api.SDL_ConvertPixels)(1, 1, ...).
// With no parameter list, the macro also works where the name is used as a value instead of being
// called.
#define SDL_ConvertPixels (::kt::sdlapi::Api.SDL_ConvertPixels)
#define SDL_CreateRGBSurfaceWithFormatFrom (::kt::sdlapi::Api.SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateSystemCursor (::kt::sdlapi::Api.SDL_CreateSystemCursor)
#define SDL_CreateWindow (::kt::sdlapi::Api.SDL_CreateWindow)
#define SDL_DelEventWatch (::kt::sdlapi::Api.SDL_DelEventWatch)
#define SDL_DestroyWindow (::kt::sdlapi::Api.SDL_DestroyWindow)
#define SDL_FreeCursor (::kt::sdlapi::Api.SDL_FreeCursor)
#define SDL_FreeSurface (::kt::sdlapi::Api.SDL_FreeSurface)
#define SDL_GetClipboardText (::kt::sdlapi::Api.SDL_GetClipboardText)
#define SDL_GetCurrentVideoDriver (::kt::sdlapi::Api.SDL_GetCurrentVideoDriver)
#define SDL_GetDesktopDisplayMode (::kt::sdlapi::Api.SDL_GetDesktopDisplayMode)
#define SDL_GetDisplayBounds (::kt::sdlapi::Api.SDL_GetDisplayBounds)
#define SDL_GetDisplayDPI (::kt::sdlapi::Api.SDL_GetDisplayDPI)
#define SDL_GetError (::kt::sdlapi::Api.SDL_GetError)
#define SDL_GetGlobalMouseState (::kt::sdlapi::Api.SDL_GetGlobalMouseState)
#define SDL_GetModState (::kt::sdlapi::Api.SDL_GetModState)
#define SDL_GetMouseState (::kt::sdlapi::Api.SDL_GetMouseState)
#define SDL_GetNumVideoDisplays (::kt::sdlapi::Api.SDL_GetNumVideoDisplays)
#define SDL_GetPixelFormatName (::kt::sdlapi::Api.SDL_GetPixelFormatName)
#define SDL_GetWindowFlags (::kt::sdlapi::Api.SDL_GetWindowFlags)
#define SDL_GetWindowFromID (::kt::sdlapi::Api.SDL_GetWindowFromID)
#define SDL_GetWindowID (::kt::sdlapi::Api.SDL_GetWindowID)
#define SDL_GetWindowPosition (::kt::sdlapi::Api.SDL_GetWindowPosition)
#define SDL_GetWindowSize (::kt::sdlapi::Api.SDL_GetWindowSize)
#define SDL_GetWindowSurface (::kt::sdlapi::Api.SDL_GetWindowSurface)
#define SDL_GetWindowWMInfo (::kt::sdlapi::Api.SDL_GetWindowWMInfo)
#define SDL_HideWindow (::kt::sdlapi::Api.SDL_HideWindow)
#define SDL_Init (::kt::sdlapi::Api.SDL_Init)
#define SDL_MaximizeWindow (::kt::sdlapi::Api.SDL_MaximizeWindow)
#define SDL_MinimizeWindow (::kt::sdlapi::Api.SDL_MinimizeWindow)
#define SDL_PollEvent (::kt::sdlapi::Api.SDL_PollEvent)
#define SDL_PushEvent (::kt::sdlapi::Api.SDL_PushEvent)
#define SDL_Quit (::kt::sdlapi::Api.SDL_Quit)
#define SDL_RaiseWindow (::kt::sdlapi::Api.SDL_RaiseWindow)
#define SDL_RegisterEvents (::kt::sdlapi::Api.SDL_RegisterEvents)
#define SDL_RestoreWindow (::kt::sdlapi::Api.SDL_RestoreWindow)
#define SDL_SetClipboardText (::kt::sdlapi::Api.SDL_SetClipboardText)
#define SDL_SetCursor (::kt::sdlapi::Api.SDL_SetCursor)
#define SDL_SetHint (::kt::sdlapi::Api.SDL_SetHint)
#define SDL_SetWindowBordered (::kt::sdlapi::Api.SDL_SetWindowBordered)
#define SDL_SetWindowIcon (::kt::sdlapi::Api.SDL_SetWindowIcon)
#define SDL_SetWindowPosition (::kt::sdlapi::Api.SDL_SetWindowPosition)
#define SDL_SetWindowResizable (::kt::sdlapi::Api.SDL_SetWindowResizable)
#define SDL_SetWindowSize (::kt::sdlapi::Api.SDL_SetWindowSize)
#define SDL_SetWindowTitle (::kt::sdlapi::Api.SDL_SetWindowTitle)
#define SDL_ShowSimpleMessageBox (::kt::sdlapi::Api.SDL_ShowSimpleMessageBox)
#define SDL_ShowWindow (::kt::sdlapi::Api.SDL_ShowWindow)
#define SDL_StartTextInput (::kt::sdlapi::Api.SDL_StartTextInput)
#define SDL_StopTextInput (::kt::sdlapi::Api.SDL_StopTextInput)
#define SDL_UnionRect (::kt::sdlapi::Api.SDL_UnionRect)
#define SDL_UpdateWindowSurfaceRects (::kt::sdlapi::Api.SDL_UpdateWindowSurfaceRects)
#define SDL_WaitEvent (::kt::sdlapi::Api.SDL_WaitEvent)
#define SDL_WaitEventTimeout (::kt::sdlapi::Api.SDL_WaitEventTimeout)
// Memory that SDL hands out, such as the text from SDL_GetClipboardText, has to go back through
// SDL's own free function, so that is in the table too.
#define SDL_free (::kt::sdlapi::Api.SDL_free)
// From here on the bare word is replaced wherever it appears, in any scope. The real headers are
// included at the top, so their declarations are read before the names change.
#define XCheckIfEvent (::kt::sdlapi::Api.XCheckIfEvent)
#define XPending (::kt::sdlapi::Api.XPending)
#define XPutBackEvent (::kt::sdlapi::Api.XPutBackEvent)
#define XQueryPointer (::kt::sdlapi::Api.XQueryPointer)
#define XSetIOErrorHandler (::kt::sdlapi::Api.XSetIOErrorHandler)
#define XSync (::kt::sdlapi::Api.XSync)
// clang-format on
#endif
