// The panel in form streams: its properties and sub-properties both ways, the order of
// loading, and streams made by hand or by an adversary.
#include "PanelTestSupport.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/classes/Writer.h"

using namespace kt;
using namespace kt::panel_test;

namespace {

// A root that holds one panel and answers its OnChange.
class TPanelHolder : public TWinControl {
    // The class description behind this is built in StaticClass() below. It publishes the names by
    // which a stream finds the field and the handler.
    KT_CLASS(TPanelHolder, TWinControl)
public:
    using TWinControl::TWinControl;
    // Null until a stream is read: loading fills it with the component whose name equals the
    // published field name. A holder built by code leaves it null.
    TktRotarySwitchPanel* Panel1 = nullptr;
    std::vector<std::string> seen;
    // Reads the Setting through Panel1 and not through the sender, so the field must be filled
    // before an event arrives.
    void Panel1Change(TObject*) { seen.push_back(Panel1->Setting()); }
};

// Built once, at the first call. The three strings must match the stream texts: the class of the
// root, the name of the panel, and the handler named by OnChange.
const TClassInfo& TPanelHolder::StaticClass() {
    using C = TPanelHolder;
    static const auto info = TClassBuilder<C>("TPanelHolder")
                                 .Field("Panel1", &C::Panel1)
                                 .Method("Panel1Change", &C::Panel1Change)
                                 .Build();
    return *info;
}

// The order of the lines matters. NumSwitches comes before Setting, whose length is checked
// against it. Setting comes before Switches.SwitchMode, so the 'A' arrives while the panel is
// still decimal and cannot be judged until loading is over. The round trip also compares this text
// exactly, so it has to keep the writer's order and spelling.
const std::string kDemoPanel = R"(object Holder: TPanelHolder
  Left = 0
  Top = 0
  Width = 400
  Height = 120
  object Panel1: TktRotarySwitchPanel
    Left = 88
    Top = 40
    Width = 294
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    NumSwitches = 8
    OnChange = Panel1Change
    OuterMargin = 5
    Setting = '104A022F'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 0
  end
end
)";

class PanelStream : public testing_support::HeadlessWindowTest {
protected:
    TPanelHolder& Read(const std::string& text) {
        // Replaces the holder of an earlier call, and its panel with it, so a reference returned
        // before must not be used after this.
        holder = std::make_unique<TPanelHolder>(nullptr);
        ReadComponentFromStream(ObjectTextToBinary(text), holder.get());
        return *holder;
    }
    // A holder around a panel entry made of `properties`.
    TPanelHolder& ReadPanel(const std::string& properties) {
        // The lines given are pasted in as they are and must end with a line break, because the
        // closing "end" follows directly.
        return Read("object Holder: TPanelHolder\n  Width = 400\n  Height = 200\n"
                    "  object Panel1: TktRotarySwitchPanel\n" +
                    properties + "  end\nend\n");
    }
    // Creating the window makes the panel configure its switches; the waiting messages are handled
    // before the caller looks at the result.
    void ShowHolder() {
        holder->HandleNeeded();
        TEventLoop::Instance().ProcessMessages();
    }
    std::unique_ptr<TPanelHolder> holder;
};

TEST_F(PanelStream, TextBinaryObjectsBinaryRoundTrip) {
    const std::string rich = R"(object Holder: TPanelHolder
  Left = 0
  Top = 0
  Width = 0
  Height = 0
  object Panel1: TktRotarySwitchPanel
    Left = 3
    Top = 4
    Width = 100
    Height = 60
    Labels.Font.Charset = ANSI_CHARSET
    Labels.Font.Color = clRed
    Labels.Font.Height = -14
    Labels.Font.Name = 'Arial'
    Labels.Font.Style = [fsBold, fsItalic]
    Labels.LabelPosition = lpRightBottom
    Labels.LabelVisible = False
    Labels.NumbersVisible = False
    Labels.NumbersPosition = npBottom
    Labels.SwitchLabel = 'Bits'
    InnerMargin = 0
    NumSwitches = 3
    OnChange = Panel1Change
    OuterMargin = -2
    PanelParams.BorderStyle = bsSingle
    PanelParams.BrightHighlightColor = clWhite
    PanelParams.DarkShadowColor = clNavy
    PanelParams.FaceColor = clSilver
    PanelParams.HighlightColor = clBtnHighlight
    PanelParams.ShadowColor = clGray
    Setting = 'a0Z'
    Spacing = 7
    Switches.AllowArrowKeys = False
    Switches.Cursor = crHandPoint
    Switches.Height = 40
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 20
    Enabled = False
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    Visible = False
  end
end
)";
    // Each text goes to binary, into objects and back to binary, which must be the same bytes, and
    // then to the same text. No window is made on the way, so nothing rewrites the digits and
    // 'a0Z' comes back just as it was read.
    for (const std::string& text : {kDemoPanel, rich}) {
        const std::string binary = ObjectTextToBinary(text);
        Read(text);
        EXPECT_EQ(WriteComponentToStream(holder.get()), binary);
        EXPECT_EQ(ObjectBinaryToText(binary), text);
    }
    // The holder now has the second text. Its style holds bold and italic, the two lowest bits, 1
    // + 2.
    EXPECT_EQ(holder->Panel1->Labels().Font().Style().Bits, 3);
    EXPECT_EQ(holder->Panel1->PanelParams().FaceColor(), clSilver);
    EXPECT_EQ(holder->Panel1->Switches().Cursor(), crHandPoint);
}

TEST_F(PanelStream, ANewPanelWritesWhatDiffersFromItsDefaults) {
    holder = std::make_unique<TPanelHolder>(nullptr);
    holder->SetName("Holder");
    auto* panel = NewComponent<TktRotarySwitchPanel>(holder.get());
    panel->SetName("Panel1");
    // The parent places the panel inside the holder; its entry in the stream, with Left, Top and
    // TabOrder, depends on this.
    panel->SetParent(holder.get());
    const std::string text = ObjectBinaryToText(WriteComponentToStream(holder.get()));
    // Cuts off the holder's own lines, so that only the panel's entry and the closing lines are
    // compared.
    const std::string entry = text.substr(text.find("  object Panel1"));
    // NumSwitches at 4 and SwitchMode at smDecimal are left out as defaults. The margins, the
    // label, Setting and the size of the switches are written although they too are as the
    // constructor left them, so a change of those values changes this text.
    EXPECT_EQ(entry, R"(  object Panel1: TktRotarySwitchPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    OuterMargin = 5
    Setting = '0000'
    Switches.Height = 50
    Switches.Width = 30
    TabOrder = 0
  end
end
)");
}

TEST_F(PanelStream, LoadingStoresAndTheWindowConfigures) {
    TPanelHolder& h = Read(kDemoPanel);
    TktRotarySwitchPanel& panel = *h.Panel1;
    EXPECT_TRUE(h.seen.empty()); // no event while reading
    EXPECT_EQ(panel.Setting(), "104A022F");
    // An ASSERT, since switch 3 is used next and must exist.
    ASSERT_EQ(panel.SwitchCount(), 8); // made, but without a window not configured
    EXPECT_EQ(panel.Switch(3)->Parent(), nullptr);
    // The stored digit is already 'A', but the switch has not been turned to it yet.
    EXPECT_EQ(panel.Switch(3)->Position(), 0);
    ShowHolder();
    // Configuring turns the switches to the loaded digits without raising OnChange: a loaded value
    // is no change.
    EXPECT_TRUE(h.seen.empty());
    EXPECT_EQ(panel.Switch(3)->Parent(), &panel);
    EXPECT_EQ(panel.Switch(3)->Position(), 10);
    EXPECT_EQ(panel.Switch(3)->SwitchMode(), smHexadecimal);
    EXPECT_EQ(panel.Switch(3)->Width(), 30);
    // From here on a turn counts, also one made by code: the handler sees the 'A' replaced by 'B'.
    panel.Switch(3)->SetPosition(11);
    EXPECT_EQ(h.seen, (std::vector<std::string>{"104B022F"}));
}

// Streams no writer makes: each gives a clear error or a sound panel.
TEST_F(PanelStream, HandMadeAndHostileStreams) {
    // Either `error` or `setting` is given. In the second row eight digits are cut to "123" when
    // the count falls to 3; in the third the same digits come while there are still four switches
    // and are refused. A count of -5 leaves the four switches as they were. "A9Z" in decimal mode
    // becomes "090": 'A' is 10 and refused, which has the whole text rewritten, and 'Z' counts as
    // 0.
    const struct {
        const char* properties;
        const char* error; // part of the message, or null for a sound panel
        const char* setting;
    } cases[] = {
        {"    NumSwitches = 8\n", nullptr, "00000000"},
        {"    NumSwitches = 8\n    Setting = '12345678'\n    NumSwitches = 3\n", nullptr, "123"},
        {"    Setting = '12345678'\n    NumSwitches = 8\n", "Panel1.Setting", nullptr},
        {"    Setting = '12345678'\n", "Number of digits must match", nullptr},
        {"    NumSwitches = 2000000000\n", "Panel1.NumSwitches", nullptr},
        {"    NumSwitches = -5\n", nullptr, "0000"},
        {"    Setting = 5\n", "Panel1.Setting", nullptr},
        {"    NumSwitches = 'eight'\n", "Panel1.NumSwitches", nullptr},
        {"    Switches = 3\n", "Panel1.Switches", nullptr},
        {"    Labels.Colour = 3\n", "Colour", nullptr},
        {"    Switches.SwitchMode = smOctal\n", "Panel1.Switches.SwitchMode", nullptr},
        // Digits the mode refuses become 0.
        {"    NumSwitches = 3\n    Setting = 'A9Z'\n", nullptr, "090"},
        {"    OuterMargin = 2147483647\n    Spacing = -2147483648\n", nullptr, "0000"},
        {"    Switches.Width = -7\n    Switches.Height = 2147483647\n", nullptr, "0000"},
        {"    Labels.Font.Height = -2147483647\n", nullptr, "0000"},
        {"    Labels.Font.Height = 30000\n    Labels.SwitchLabel = 'Big'\n", nullptr, "0000"},
    };
    for (const auto& c : cases) {
        if (c.error) {
            try {
                ReadPanel(c.properties);
                ADD_FAILURE() << c.properties;
            } catch (const EReadError& e) {
                // Only a fragment is looked for, mostly the path of the property, so the rest of
                // the message may change. An exception of another type is not caught here and
                // fails the test.
                EXPECT_NE(e.Message().find(c.error), std::string::npos)
                    << c.properties << e.Message();
            }
            continue;
        }
        TPanelHolder& h = ReadPanel(c.properties);
        // Needed before the checks: digits that the mode refuses turn to 0 only when the window
        // configures the switches.
        ShowHolder();
        TktRotarySwitchPanel& panel = *h.Panel1;
        EXPECT_EQ(panel.Setting(), c.setting) << c.properties;
        // The rule behind all accepted rows: the switches made, NumSwitches and the length of
        // Setting agree.
        EXPECT_EQ(panel.SwitchCount(), panel.NumSwitches()) << c.properties;
        EXPECT_EQ(int(panel.Setting().size()), panel.NumSwitches()) << c.properties;
        for (int i = 0; i < panel.SwitchCount(); ++i)
            EXPECT_EQ(panel.Switch(i)->Parent(), &panel) << c.properties;
        // The rows with extreme margins, spacing and sizes end here: sums near the ends of int
        // must still give a width within the limits of a control.
        EXPECT_GE(panel.Width(), 0);
        EXPECT_LE(panel.Width(), TControl::kMaxControlExtent);
    }
}

} // namespace
