// Key events of the X server to the platform's key and text events, on keymaps compiled here
// from the system's XKB data (as an X server with the evdev rules has them), no server needed.
#include "kt/platform/xkb/KeyTranslator.h"
#include "kt/platform/xkb/XkbComposer.h"

#include <gtest/gtest.h>

#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-compose.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace kt;

namespace {

// X key codes of the evdev rules: the kernel's code + 8.
constexpr xkb_keycode_t kA = 38, kE = 26, kQ = 24, kOne = 10, kEqual = 21, kApostrophe = 48;
constexpr xkb_keycode_t kShiftL = 50, kShiftR = 62, kCtrlL = 37, kAltL = 64, kAltR = 108;
constexpr xkb_keycode_t kReturn = 36, kEscape = 9, kBackSpace = 22, kTab = 23, kKp8 = 80;
constexpr xkb_keycode_t kF4 = 70;
constexpr uint16_t kShift = XCB_MOD_MASK_SHIFT, kCtrl = XCB_MOD_MASK_CONTROL;
constexpr uint16_t kAlt = XCB_MOD_MASK_1, kNumLock = XCB_MOD_MASK_2;
constexpr WindowId kWindow = 7;

// A compose table of a few lines, as a locale's would hold them.
constexpr char kCompose[] = R"(
<Multi_key> <e> <equal> : "€" EuroSign
<dead_acute> <e> : "é" eacute
)";

// One event written as a line, so a test compares a whole sequence at a glance.
std::string Describe(const PlatformEvent& e) {
    switch (e.Kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        return std::string(e.Kind == EventKind::KeyDown ? "down " : "up ") + std::to_string(e.Key) +
               " mods " + std::to_string(e.Modifiers) + (e.Repeat ? " repeat" : "");
    case EventKind::TextInput:
        return "text " + e.Text;
    default:
        return "other";
    }
}

std::string Down(uint16_t key, uint16_t mods = 0, bool repeat = false) {
    return Describe({.Kind = EventKind::KeyDown, .Key = key, .Modifiers = mods, .Repeat = repeat});
}
std::string Up(uint16_t key, uint16_t mods = 0) {
    return Describe({.Kind = EventKind::KeyUp, .Key = key, .Modifiers = mods});
}
std::string Text(const char* text) {
    return "text " + std::string(text);
}

class KeyTranslatorTest : public testing::Test {
protected:
    void SetUp() override {
        m_context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        ASSERT_NE(m_context, nullptr);
        Load("us", "", "compose:ralt");
    }
    void TearDown() override {
        xkb_state_unref(m_state);
        xkb_keymap_unref(m_keymap);
        xkb_context_unref(m_context);
    }

    void Load(const char* layout, const char* variant, const char* options) {
        xkb_state_unref(m_state);
        xkb_keymap_unref(m_keymap);
        const xkb_rule_names names{"evdev", "pc105", layout, variant, options};
        m_keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(m_keymap, nullptr) << "no XKB data for " << layout << "(" << variant << ")";
        m_state = xkb_state_new(m_keymap);
    }

    void UseCompose(bool on) {
        m_composer = std::make_unique<XkbComposer>(
            on ? xkb_compose_table_new_from_buffer(m_context, kCompose, sizeof kCompose - 1, "C",
                                                   XKB_COMPOSE_FORMAT_TEXT_V1,
                                                   XKB_COMPOSE_COMPILE_NO_FLAGS)
               : nullptr);
    }

    void Press(xkb_keycode_t key, uint16_t xState = 0) { Send(key, xState, true); }
    void Release(xkb_keycode_t key, uint16_t xState = 0) { Send(key, xState, false); }
    void Send(xkb_keycode_t key, uint16_t xState, bool press) {
        m_translator.Key(m_state, key, xState, press, kWindow, m_text, m_composer.get(), m_out);
    }

    // The events since the last call.
    std::vector<std::string> Events() {
        std::vector<std::string> lines;
        for (const PlatformEvent& e : m_out) {
            EXPECT_EQ(e.Window, kWindow);
            lines.push_back(Describe(e));
        }
        m_out.clear();
        return lines;
    }

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::unique_ptr<XkbComposer> m_composer;
    KeyTranslator m_translator;
    bool m_text = false;
    std::deque<PlatformEvent> m_out;
};

using Lines = std::vector<std::string>;

TEST_F(KeyTranslatorTest, KeysWithoutTextInputTypeNothing) {
    Press(kA);
    Release(kA);
    Press(kOne, kShift);
    Release(kOne, kShift);
    EXPECT_EQ(Events(), (Lines{Down('A'), Up('A'), Down('1', kModShift), Up('1', kModShift)}));
}

TEST_F(KeyTranslatorTest, TextInputTypesWhatTheKeyShows) {
    m_text = true;
    Press(kA);
    Release(kA);
    Press(kA, kShift); // the shifted letter, the same key
    Press(kOne, kShift);
    EXPECT_EQ(Events(), (Lines{Down('A'), Text("a"), Up('A'), Down('A', kModShift), Text("A"),
                               Down('1', kModShift), Text("!")}));
}

// An AZERTY number row types & é " and so on, and its keys are still the digits.
TEST_F(KeyTranslatorTest, TheNumberRowIsDigitsInEveryLayout) {
    Load("fr", "", "");
    m_text = true;
    Press(kOne);
    Press(kA); // q on the key of a
    EXPECT_EQ(Events(), (Lines{Down('1'), Text("&"), Down('Q'), Text("q")}));
}

TEST_F(KeyTranslatorTest, NoTextWithCtrlOrAltNorForControlCharacters) {
    m_text = true;
    Press(kA, kCtrl);
    Press(kE, kAlt);
    Press(kF4, kAlt);
    for (xkb_keycode_t key : {kReturn, kEscape, kBackSpace, kTab})
        Press(key);
    EXPECT_EQ(Events(), (Lines{Down('A', kModCtrl), Down('E', kModAlt), Down(VK_F4, kModAlt),
                               Down(VK_RETURN), Down(VK_ESCAPE), Down(VK_BACK), Down(VK_TAB)}));
}

TEST_F(KeyTranslatorTest, AHeldKeyRepeatsUntilReleased) {
    Press(kA);
    Press(kA);
    Press(kA);
    Release(kA);
    Release(kA); // no second release of one press
    Press(kA);
    EXPECT_EQ(Events(),
              (Lines{Down('A'), Down('A', 0, true), Down('A', 0, true), Up('A'), Down('A')}));
}

TEST_F(KeyTranslatorTest, AReleaseWithoutItsPressIsDropped) {
    Release(kReturn); // the key that started the program, released in its window
    EXPECT_EQ(Events(), Lines{});
}

// The X state is the one before the event; SDL reports a modifier key with its own bit as it
// is after it, and keeps it while the other key of the pair is held.
TEST_F(KeyTranslatorTest, ModifierKeysCarryTheirOwnBitAsAfterTheEvent) {
    Press(kShiftL);
    Press(kShiftR, kShift);
    Release(kShiftL, kShift);
    Release(kShiftR, kShift);
    Press(kCtrlL);
    Release(kCtrlL, kCtrl);
    Press(kAltL);
    Press(kF4, kAlt);
    EXPECT_EQ(Events(), (Lines{Down(VK_SHIFT, kModShift), Down(VK_SHIFT, kModShift),
                               Up(VK_SHIFT, kModShift), Up(VK_SHIFT), Down(VK_CONTROL, kModCtrl),
                               Up(VK_CONTROL), Down(VK_MENU, kModAlt), Down(VK_F4, kModAlt)}));
}

TEST_F(KeyTranslatorTest, TheKeypadIsNavigationWithoutNumLockAndDigitsWithIt) {
    m_text = true;
    Press(kKp8);
    Release(kKp8);
    Press(kKp8, kNumLock);
    Release(kKp8, kNumLock);
    EXPECT_EQ(Events(),
              (Lines{Down(VK_UP), Up(VK_UP), Down(VK_NUMPAD0 + 8), Text("8"), Up(VK_NUMPAD0 + 8)}));
}

TEST_F(KeyTranslatorTest, LosingTheKeyboardReleasesTheKeysHeld) {
    Press(kShiftL);
    Press(kA, kShift);
    m_translator.ReleaseAll(m_out);
    Press(kA);
    EXPECT_EQ(Events(), (Lines{Down(VK_SHIFT, kModShift), Down('A', kModShift), Up('A', kModShift),
                               Up(VK_SHIFT), Down('A')}));
}

// Only the text changes: the keys of a sequence still go down and up, as SDL reports them.
TEST_F(KeyTranslatorTest, ComposeSequencesTypeOnlyTheirResult) {
    m_text = true;
    UseCompose(true);
    Press(kAltR); // Multi_key
    Press(kE);
    Release(kE);
    Press(kEqual);
    EXPECT_EQ(Events(), (Lines{Down('E'), Up('E'), Text("€")}));
    Press(kE); // the sequence is over: a plain key again
    EXPECT_EQ(Events(), (Lines{Down('E'), Text("e")}));
}

TEST_F(KeyTranslatorTest, ASequenceThatMatchesNothingTypesNothing) {
    m_text = true;
    UseCompose(true);
    Press(kAltR);
    Press(kQ);
    Press(kA);
    EXPECT_EQ(Events(), (Lines{Down('Q'), Down('A'), Text("a")}));
}

TEST_F(KeyTranslatorTest, CtrlAndAltEndASequenceAndKeepTheirKeys) {
    m_text = true;
    UseCompose(true);
    Press(kAltR);
    Press(kA, kCtrl);
    Press(kE);
    Press(kEqual);
    EXPECT_EQ(Events(), (Lines{Down('A', kModCtrl), Down('E'), Text("e"), Text("=")}));
}

TEST_F(KeyTranslatorTest, DeadKeysComposeWithTheNextKey) {
    Load("us", "intl", "");
    m_text = true;
    UseCompose(true);
    Press(kApostrophe); // dead_acute
    Press(kE);
    EXPECT_EQ(Events(), (Lines{Down('E'), Text("é")}));
}

TEST_F(KeyTranslatorTest, WithoutComposeDataKeysStillType) {
    Load("us", "intl", "compose:ralt");
    m_text = true;
    UseCompose(false);
    Press(kApostrophe); // a dead key alone types nothing
    Press(kAltR);
    Press(kE);
    Press(kEqual);
    EXPECT_EQ(Events(), (Lines{Down('E'), Text("e"), Text("=")}));
}

TEST_F(KeyTranslatorTest, WithoutTextInputTheComposerIsNotAsked) {
    UseCompose(true);
    Press(kAltR);
    Press(kE);
    Press(kEqual);
    EXPECT_EQ(Events(), (Lines{Down('E')}));
}

} // namespace
