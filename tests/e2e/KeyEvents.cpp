// key-events [--no-text]: a window of the platform that Platform::Select() picks, with text input
// on (unless --no-text), that prints the platform's name, then every key, text, focus and wheel
// event, a line each on stdout:
//   platform NAME | down KEY mods MODS [repeat] | up KEY mods MODS | text UTF-8 | focus in|out
//   | wheel DELTA | hwheel DELTA | press BUTTON mods MODS
// F2 toggles text input. For the keyboard's end-to-end test, which compares these lines with
// what it typed, on either platform.
#include "kt/platform/Platform.h"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace kt;

namespace {

constexpr uint16_t VK_F2 = VK_F1 + 1;

void Print(const PlatformEvent& e) {
    switch (e.Kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        std::printf("%s %u mods %u%s\n", e.Kind == EventKind::KeyDown ? "down" : "up",
                    unsigned(e.Key), unsigned(e.Modifiers), e.Repeat ? " repeat" : "");
        break;
    case EventKind::TextInput:
        std::printf("text %s\n", e.Text.c_str());
        break;
    case EventKind::FocusGained:
    case EventKind::FocusLost:
        std::printf("focus %s\n", e.Kind == EventKind::FocusGained ? "in" : "out");
        break;
    case EventKind::MouseDown:
        std::printf("press %u mods %u\n", unsigned(e.Button), unsigned(e.Modifiers));
        break;
    case EventKind::MouseWheel:
    case EventKind::MouseHWheel:
        std::printf("%s %d\n", e.Kind == EventKind::MouseWheel ? "wheel" : "hwheel", e.WheelDelta);
        break;
    default:
        return;
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    bool text = !(argc > 1 && std::strcmp(argv[1], "--no-text") == 0);
    try {
        std::unique_ptr<Platform> platform = Platform::Select();
        std::printf("platform %s\n", platform->Name());
        std::fflush(stdout);
        WindowSpec spec;
        spec.Title = "Key events";
        spec.ClientWidth = 200;
        spec.ClientHeight = 100;
        const WindowId window = platform->CreateWindow(spec);
        platform->ShowWindow(window, true);
        if (text)
            platform->StartTextInput(window);
        const std::vector<uint8_t> white(size_t(spec.ClientWidth) * spec.ClientHeight * 3, 0xFF);
        const PixelView pixels{white.data(), spec.ClientWidth * 3, spec.ClientWidth,
                               spec.ClientHeight};
        const PlatformRect all{0, 0, spec.ClientWidth, spec.ClientHeight};
        PlatformEvent e;
        for (;;) {
            if (platform->WaitEvent(e, kNoDeadline) != Platform::WaitResult::Event)
                return 1;
            if (e.Kind == EventKind::CloseRequest)
                break;
            if (e.Kind == EventKind::Exposed)
                platform->Present(window, pixels, {&all, 1});
            if (e.Kind == EventKind::KeyDown && e.Key == VK_F2) {
                text = !text;
                if (text)
                    platform->StartTextInput(window);
                else
                    platform->StopTextInput(window);
            }
            Print(e);
        }
        platform->DestroyWindow(window);
    } catch (const Exception& ex) {
        std::fprintf(stderr, "key-events: %s\n", ex.Message().c_str());
        return 1;
    }
    return 0;
}
