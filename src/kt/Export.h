#pragma once
// What the shared libraries show to programs. They are built with -fvisibility=hidden, so only
// what carries KT_API is exported: every class and free function of the public headers. The SDL
// platform (platform/sdl/), detail namespaces and what a .cpp file keeps to itself stay inside.
// In the static libraries the mark changes nothing.
#define KT_API __attribute__((visibility("default")))

/// \namespace kt
/// Everything of ktRotarySwitch: the rotary switch controls (kt/ktswitch/) and the toolkit they
/// stand on (components and form streams, graphics, controls, forms, platforms).
