// The FLTK widgets against our own controls, in FLTK windows under a private display: pixels
// equal to switch-render and form-render at 1x, callbacks counted as a valuator's, refused
// writes warn and change nothing, keys, Tab through FLTK and our widgets.
// GoogleTest before FLTK, whose X11 headers define None and Bool.
#include <gtest/gtest.h>

#include "kt/fltk/Fl_Kt_Rotary_Switch.H"
#include "kt/forms/Application.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <png.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Packed 24-bit colour with no padding between rows, so pixel (x, y) starts at byte (y * Width +
// x) * 3. The default value, 0 by 0 and without pixels, is what an unreadable file gives.
struct Rgb {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels; // R, G, B
};

// Uses libpng's two-step reading: the first call takes the size from the header, the second
// converts the pixels into a buffer the caller has sized.
Rgb ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgb out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: a 30x50 picture takes
    // 30 * 50 * 3 = 4500 bytes.
    image.format = PNG_FORMAT_RGB;
    out.Width = int(image.width);
    out.Height = int(image.height);
    out.Pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr);
    return out;
}

// Keeps the top left w by h pixels by copying the start of each row. The source should be at least
// that large, as the result carries the size w by h in any case.
Rgb Crop(const Rgb& in, int w, int h) {
    Rgb out{w, h, {}};
    for (int y = 0; y < h && y < in.Height; ++y)
        out.Pixels.insert(out.Pixels.end(), in.Pixels.begin() + size_t(y) * in.Width * 3,
                          in.Pixels.begin() + (size_t(y) * in.Width + std::min(w, in.Width)) * 3);
    return out;
}

// The process id in front keeps test processes that run at the same time from writing to each
// other's files.
std::string Temp(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name))
        .string();
}

// The command itself must name the same file as `out`. A non-zero exit fails the test but does not
// stop it, and the file is removed once read, so the next run cannot pick up an old picture.
Rgb Drawn(const std::string& command, const std::string& out) {
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Rgb image = ReadPng(out);
    std::filesystem::remove(out);
    return image;
}

// The window's pixels as the X server shows them, after FLTK drew it.
Rgb Shown(Fl_Window& window, int x, int y, int w, int h) {
    // Waits about a second at most (50 * 0.02) for the window to be shown, then goes a few more
    // times through the event loop so that the server's events for it are handled.
    for (int i = 0; i < 50 && !window.shown(); ++i)
        Fl::wait(0.02);
    for (int i = 0; i < 10; ++i)
        Fl::wait(0.01);
    Fl::flush();
    // fl_read_image reads from the current window, in that window's coordinates. The flush comes
    // first so that pending drawing is part of what is read.
    window.make_current();
    Rgb out{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    fl_read_image(out.Pixels.data(), x, y, w, h);
    return out;
}

// Counts pixels, not channels: a pixel that differs in all three still adds 1. Different sizes
// give -1, so a comparison with 0 fails for them too.
int Differing(const Rgb& a, const Rgb& b) {
    if (a.Width != b.Width || a.Height != b.Height)
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.Pixels.size(); i += 3)
        n += a.Pixels[i] != b.Pixels[i] || a.Pixels[i + 1] != b.Pixels[i + 1] ||
             a.Pixels[i + 2] != b.Pixels[i + 2];
    return n;
}

// Global because Fl::warning is a plain function pointer and can carry no object. SetUp empties
// it, and tests that count warnings case by case clear it again themselves.
std::vector<std::string> g_warnings;
void Record(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters; the tests look only at how a message begins.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_warnings.emplace_back(text);
}

class FltkWidgets : public testing::Test {
protected:
    void SetUp() override {
        g_warnings.clear();
        Fl::warning = Record;
    }
};

// An event as FLTK would have it, straight to the widget.
void Click(Fl_Widget& w, int button, int x, int y) {
    // The widget reads the event from these globals, so they are set before handle. Coordinates
    // are the window's: 25,35 is the middle of a 30x50 switch placed at 10,10.
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = 0;
    w.handle(FL_PUSH);
    w.handle(FL_RELEASE);
}

// Returns 1 when the widget took the key and 0 when it left it to FLTK.
int Key(Fl_Widget& w, int key, int state = 0) {
    Fl::e_keysym = key;
    Fl::e_state = state;
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    const int taken = w.handle(FL_KEYBOARD);
    w.handle(FL_KEYUP);
    return taken;
}

// Not reset by SetUp; each test that counts sets it to 0 after its preparations.
int g_calls = 0;
void Count(Fl_Widget*, void*) {
    ++g_calls;
}

} // namespace

// First, before any widget: the program's own Initialize opens our application on the guest
// platform that the library installed as it was loaded, whatever KT_PLATFORM says.
TEST(FltkGuest, OurApplicationOpensOnTheGuestPlatformTheLibraryInstalled) {
    // Names another platform on purpose, to show that it loses to the installed one. It is unset
    // again so that later tests and the renderers they start do not inherit it.
    setenv("KT_PLATFORM", "headless", 1);
    kt::Application->Initialize();
    unsetenv("KT_PLATFORM");
    ASSERT_NE(kt::Application->GetPlatform(), nullptr);
    EXPECT_STREQ(kt::Application->GetPlatform()->Name(), "guest");
}

TEST_F(FltkWidgets, SwitchPixelsAreSwitchRenders) {
    struct Case {
        int W, H;
        bool Hex;
        int Position;
        const char* Background;
    } cases[] = {{30, 50, false, 0, "F0F0F0"},
                 {40, 70, false, 4, "D4D0C8"},
                 {30, 50, true, 10, "FFFFFF"},
                 {90, 150, true, 15, "204080"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        Fl_Window window(c.W + 20, c.H + 20);
        // Made between the window's constructor and end(), so it becomes the window's child and is
        // deleted with it at the end of each round.
        auto* sw = new Fl_Kt_Rotary_Switch(10, 10, c.W, c.H);
        window.end();
        // The mode goes first: positions 10 and 15 exist only in hexadecimal mode, and a new
        // switch is decimal.
        sw->switch_mode(c.Hex ? Fl_Kt_Rotary_Switch::HEXADECIMAL : Fl_Kt_Rotary_Switch::DECIMAL);
        sw->value(c.Position);
        // The same text serves both sides: "204080" is split here into 0x20, 0x40 and 0x80, and
        // goes to the renderer as it stands.
        const unsigned rgb = std::stoul(c.Background, nullptr, 16);
        sw->background_color(fl_rgb_color(uchar(rgb >> 16), uchar(rgb >> 8), uchar(rgb)));
        window.show();
        const Rgb got = Shown(window, 10, 10, c.W, c.H);
        const std::string out = Temp("switch.png");
        const Rgb want =
            Drawn(std::string(KT_SWITCH_RENDER) + " --width " + std::to_string(c.W) + " --height " +
                      std::to_string(c.H) + " --mode " + (c.Hex ? "hexadecimal" : "decimal") +
                      " --position " + std::to_string(c.Position) + " --background " +
                      c.Background + " --output " + out,
                  out);
        EXPECT_EQ(Differing(got, want), 0);
    }
}

TEST_F(FltkWidgets, PanelPixelsAreOurPanels) {
    Fl_Window window(600, 200);
    auto* panel = new Fl_Kt_Rotary_Switch_Panel(0, 0);
    window.end();
    panel->num_switches(8);
    panel->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
    // Needs the count and the mode from above, since a setting has one digit per switch and this
    // one contains A and F.
    ASSERT_EQ(panel->setting("104A022F"), 1);
    EXPECT_GT(panel->w(), 250); // at its own size: eight switches and the caption
    EXPECT_GT(panel->h(), 60);
    window.show();
    const Rgb got = Shown(window, 0, 0, panel->w(), panel->h());
    const std::string out = Temp("panel.png");
    // KT_SCALE=1 holds the form at one pixel per unit. The form is larger than the panel, so only
    // its top left part, where the panel lies, is compared.
    const Rgb form = Drawn(std::string("KT_SCALE=1 ") + KT_FORM_RENDER + " " + KT_PANEL_FORM +
                               " --output " + out,
                           out);
    EXPECT_EQ(Differing(got, Crop(form, panel->w(), panel->h())), 0);
}

TEST_F(FltkWidgets, CallbacksAsAValuatorsAndRefusedWrites) {
    Fl_Window window(100, 100);
    auto* sw = new Fl_Kt_Rotary_Switch(10, 10);
    window.end();
    EXPECT_EQ(sw->w(), 30);
    EXPECT_EQ(sw->h(), 50);
    EXPECT_EQ(sw->when(), FL_WHEN_CHANGED);
    sw->callback(Count);
    g_calls = 0;
    // Two left clicks go 0, 1, 2 and the right click goes back to 1: three changes, three
    // callbacks.
    Click(*sw, FL_LEFT_MOUSE, 25, 35);
    Click(*sw, FL_LEFT_MOUSE, 25, 35);
    EXPECT_EQ(sw->value(), 2);
    Click(*sw, FL_RIGHT_MOUSE, 25, 35);
    EXPECT_EQ(sw->value(), 1);
    EXPECT_EQ(g_calls, 3);
    EXPECT_EQ(sw->value(9), 1);        // the program's write: no callback
    Click(*sw, FL_LEFT_MOUSE, 25, 35); // the end is not passed
    EXPECT_EQ(sw->value(), 9);
    EXPECT_EQ(g_calls, 3);
    EXPECT_NE(Fl::focus(), sw); // a click does not take the focus

    // The decimal positions end at 9. The returned 0 means refused, as the 1 above means accepted;
    // neither is a position.
    EXPECT_EQ(sw->value(10), 0);
    EXPECT_EQ(sw->value(), 9);
    ASSERT_EQ(g_warnings.size(), 1u);
    // rfind with start 0 can match only at the beginning, so this checks the prefix.
    EXPECT_EQ(g_warnings[0].rfind("Fl_Kt_Rotary_Switch::value: ", 0), 0u) << g_warnings[0];

    sw->when(FL_WHEN_RELEASE);
    // Back from 9, where a left click would change nothing and so call nothing. Push and release
    // are sent one by one because Click sends both at once.
    sw->value(0);
    g_calls = 0;
    Fl::e_x = 25;
    Fl::e_y = 35;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    sw->handle(FL_PUSH);
    EXPECT_EQ(g_calls, 0); // not before the release
    sw->handle(FL_RELEASE);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(sw->value(), 1);

    sw->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
    EXPECT_EQ(sw->position_count(), 16);
    EXPECT_EQ(sw->value(15), 1);
}

TEST_F(FltkWidgets, KeysStepAFocusedSwitch) {
    Fl_Window window(100, 100);
    auto* sw = new Fl_Kt_Rotary_Switch(10, 10);
    window.end();
    window.show();
    Fl::focus(sw);
    sw->handle(FL_FOCUS);
    sw->callback(Count);
    g_calls = 0;
    EXPECT_EQ(Key(*sw, FL_Up), 1);
    Key(*sw, FL_Up);
    Key(*sw, FL_Down);
    EXPECT_EQ(sw->value(), 1);
    Key(*sw, FL_Down);
    Key(*sw, FL_Down); // stops at 0
    EXPECT_EQ(sw->value(), 0);
    // Up, Up, Down and the first Down to 0 each changed the value; the last Down did not, so it
    // made no call.
    EXPECT_EQ(g_calls, 4);
    sw->value(9);
    Key(*sw, ' '); // wraps
    EXPECT_EQ(sw->value(), 0);
    EXPECT_EQ(Key(*sw, FL_Up, FL_CTRL), 0); // another key, FLTK's
    sw->allow_arrow_keys(false);
    EXPECT_EQ(Key(*sw, FL_Up), 0);
    EXPECT_EQ(sw->value(), 0);
    // The events go straight to the widget, without FLTK's own check for inactive widgets, so the
    // switch itself has to ignore them.
    sw->deactivate();
    Key(*sw, ' ');
    Click(*sw, FL_LEFT_MOUSE, 25, 35);
    EXPECT_EQ(sw->value(), 0);
}

TEST_F(FltkWidgets, PanelKeepsItsRulesAndMessages) {
    Fl_Window window(400, 200);
    auto* panel = new Fl_Kt_Rotary_Switch_Panel(0, 0);
    window.end();
    panel->num_switches(4);
    panel->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
    panel->callback(Count);
    g_calls = 0;
    // Lower case is accepted and read back as written. The first character belongs to switch 0, so
    // 'a' is position 10.
    EXPECT_EQ(panel->setting("a0F1"), 1);
    EXPECT_STREQ(panel->setting(), "a0F1");
    EXPECT_EQ(panel->switch_position(0), 10);
    EXPECT_EQ(g_calls, 0); // the program's write
    // Too short, a character that is no hexadecimal digit, and too long for four switches.
    for (const char* bad : {"00", "12G4", "12345"}) {
        g_warnings.clear();
        EXPECT_EQ(panel->setting(bad), 0) << bad;
        EXPECT_STREQ(panel->setting(), "a0F1");
        ASSERT_EQ(g_warnings.size(), 1u) << bad;
        EXPECT_EQ(g_warnings[0].rfind("Fl_Kt_Rotary_Switch_Panel::setting: ", 0), 0u);
    }
    panel->switch_mode(Fl_Kt_Rotary_Switch::DECIMAL);
    // Copied as text, to compare with after the refused write. In "9A00" the 9 would be valid, but
    // one bad digit refuses the whole setting.
    const std::string kept = panel->setting();
    EXPECT_EQ(panel->setting("9A00"), 0); // nothing turns
    EXPECT_EQ(panel->setting(), kept);
    EXPECT_EQ(panel->num_switches(9000), 0);
    EXPECT_EQ(panel->num_switches(), 4);

    int x, y, w, h;
    ASSERT_EQ(panel->switch_rect(1, x, y, w, h), 1);
    panel->setting("0000");
    Click(*panel, FL_LEFT_MOUSE, x + w / 2, y + h / 2);
    EXPECT_STREQ(panel->setting(), "0100");
    EXPECT_EQ(g_calls, 1);
    // Unlike setting(), turning a single switch from the program does run the callback.
    EXPECT_EQ(panel->switch_position(3, 5), 1);
    EXPECT_EQ(g_calls, 2);

    const int before = panel->w();
    EXPECT_EQ(panel->spacing(panel->spacing() + 20), 1);
    // Four switches have three gaps between them, so 20 more in each adds 60.
    EXPECT_EQ(panel->w(), before + 3 * 20); // its own arrangement
    panel->resize(5, 5, 10, 10);            // a group moves it, no more
    EXPECT_EQ(panel->w(), before + 3 * 20);
}

TEST_F(FltkWidgets, TabWalksThroughFltkAndOurWidgets) {
    Fl_Window window(500, 200);
    auto* input = new Fl_Input(10, 10, 60, 25);
    auto* sw = new Fl_Kt_Rotary_Switch(80, 10);
    auto* panel = new Fl_Kt_Rotary_Switch_Panel(120, 10);
    panel->num_switches(3);
    auto* button = new Fl_Button(120 + panel->w() + 10, 10, 50, 25, "OK");
    window.end();
    window.show();
    // The pixels are not used; the call gives the window time to appear before focus is moved.
    Shown(window, 0, 0, 1, 1);
    input->take_focus();
    ASSERT_EQ(Fl::focus(), input);
    // Sent through Fl::handle and not to a widget, so that FLTK's own navigation moves the focus
    // when the focused widget leaves Tab alone.
    auto tab = [&](bool back) {
        Fl::e_keysym = FL_Tab;
        Fl::e_state = back ? FL_SHIFT : 0;
        Fl::e_text = const_cast<char*>("\t");
        Fl::e_length = 1;
        Fl::handle(FL_KEYBOARD, &window);
    };
    tab(false);
    EXPECT_EQ(Fl::focus(), sw);
    // The panel is one widget to FLTK but has a stop for each switch. Every switch is stepped once
    // on the way, which makes "111".
    for (int i = 0; i < 3; ++i) {
        tab(false);
        EXPECT_EQ(Fl::focus(), panel);
        EXPECT_EQ(panel->focused_switch(), i);
        EXPECT_EQ(Key(*panel, FL_Up), 1); // the focused switch steps
    }
    EXPECT_STREQ(panel->setting(), "111");
    tab(false);
    EXPECT_EQ(Fl::focus(), button);
    // Coming backwards, the panel is entered at its last switch, index 2.
    tab(true);
    EXPECT_EQ(Fl::focus(), panel);
    EXPECT_EQ(panel->focused_switch(), 2);
    tab(true);
    EXPECT_EQ(panel->focused_switch(), 1);
    tab(true);
    tab(true);
    EXPECT_EQ(Fl::focus(), sw);
    tab(true);
    EXPECT_EQ(Fl::focus(), input);
}

// Hostile sizes and counts: refused with one warning each, the old value kept, the panel at its
// old size.
TEST_F(FltkWidgets, PanelRefusesHostileSizesAndCounts) {
    using Write = int (Fl_Kt_Rotary_Switch_Panel::*)(int);
    using Read = int (Fl_Kt_Rotary_Switch_Panel::*)() const;
    // Setter and getter share a name; the types Write and Read pick the overload. Some values are
    // near the end of int, others are harmful only in sum: eight switches of 32767 are 262136
    // pixels wide.
    const struct {
        const char* Name;
        Write Set;
        Read Get;
        int Value;
    } cases[] = {
        {"spacing", &Fl_Kt_Rotary_Switch_Panel::spacing, &Fl_Kt_Rotary_Switch_Panel::spacing,
         INT32_MAX},
        {"inner_margin", &Fl_Kt_Rotary_Switch_Panel::inner_margin,
         &Fl_Kt_Rotary_Switch_Panel::inner_margin, INT32_MAX / 2},
        {"outer_margin", &Fl_Kt_Rotary_Switch_Panel::outer_margin,
         &Fl_Kt_Rotary_Switch_Panel::outer_margin, 1 << 20},
        {"switch_width", &Fl_Kt_Rotary_Switch_Panel::switch_width,
         &Fl_Kt_Rotary_Switch_Panel::switch_width, 32767},
        {"switch_height", &Fl_Kt_Rotary_Switch_Panel::switch_height,
         &Fl_Kt_Rotary_Switch_Panel::switch_height, 32767},
        {"num_switches", &Fl_Kt_Rotary_Switch_Panel::num_switches,
         &Fl_Kt_Rotary_Switch_Panel::num_switches, 100000},
    };
    Fl_Window window(400, 200);
    auto* panel = new Fl_Kt_Rotary_Switch_Panel(0, 0);
    window.end();
    panel->num_switches(8);
    const int w = panel->w(), h = panel->h();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g_warnings.clear();
        const int before = (panel->*c.Get)();
        EXPECT_EQ((panel->*c.Set)(c.Value), 0);
        EXPECT_EQ((panel->*c.Get)(), before);
        ASSERT_EQ(g_warnings.size(), 1u);
        EXPECT_EQ(g_warnings[0].rfind("Fl_Kt_Rotary_Switch_Panel::", 0), 0u) << g_warnings[0];
        EXPECT_EQ(panel->w(), w);
        EXPECT_EQ(panel->h(), h);
    }
}
