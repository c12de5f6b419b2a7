// Forms laid out at one screen resolution, read on a screen of another: scaled to it, after the
// scaling by the height that their font measures here, unless they are not Scaled.
#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/classes/Writer.h"
#include "kt/forms/Forms.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kt;

namespace {

struct TFormText {
    int pixelsPerInch = 0; // 0: not in the stream
    int fontHeight = -13;
    int textHeight = 0; // 0: not in the stream
    bool scaled = true;
};

// A form with an edit box at (10, 40) of 150 x 24, a label in the form's font and one in a
// font of its own (16 pixels, 12 points), 300 x 100 in its client area.
std::string FormText(const TFormText& f) {
    std::string text = "object TestForm: TForm\n"
                       "  Left = 10\n"
                       "  Top = 20\n"
                       "  Width = 308\n"
                       "  Height = 127\n"
                       "  Font.Height = " +
                       std::to_string(f.fontHeight) + "\n";
    if (f.pixelsPerInch)
        text += "  PixelsPerInch = " + std::to_string(f.pixelsPerInch) + "\n";
    if (f.textHeight)
        text += "  TextHeight = " + std::to_string(f.textHeight) + "\n";
    if (!f.scaled)
        text += "  Scaled = False\n";
    return text + "  object Label1: TLabel\n"
                  "    Left = 10\n"
                  "    Top = 10\n"
                  "    Caption = 'Name'\n"
                  "  end\n"
                  "  object Label2: TLabel\n"
                  "    Left = 10\n"
                  "    Top = 70\n"
                  "    Caption = 'Own'\n"
                  "    ParentFont = False\n"
                  "    Font.Height = -16\n"
                  "  end\n"
                  "  object Edit1: TEdit\n"
                  "    Left = 10\n"
                  "    Top = 40\n"
                  "    Width = 150\n"
                  "    Height = 24\n"
                  "  end\n"
                  "end\n";
}

class FormScale : public testing_support::HeadlessAppTest {
protected:
    // What "0" measures in a form font of `height` pixels here.
    static int TextHeightOf(int height) {
        TForm probe(nullptr);
        probe.Font().SetHeight(height);
        return probe.MeasureTextHeight();
    }
    std::unique_ptr<TForm> Read(const std::string& binary) {
        auto form = std::make_unique<TForm>(nullptr);
        ReadComponentFromStream(binary, form.get());
        return form;
    }
    std::unique_ptr<TForm> Read(const TFormText& f) {
        return Read(ObjectTextToBinary(FormText(f)));
    }
    static TControl& Child(TForm& form, const char* name) {
        return *static_cast<TControl*>(form.FindComponent(name));
    }
    static TRect EditBounds(TForm& form) { return Child(form, "Edit1").BoundsRect(); }
};

TEST_F(FormScale, LaidOutAt120PixelsPerInchIsShownAt96) {
    const int stored = TextHeightOf(-13);
    auto form = Read(TFormText{.pixelsPerInch = 120, .textHeight = stored});
    EXPECT_EQ(form->PixelsPerInch(), 96);
    EXPECT_EQ(EditBounds(*form), Bounds(8, 32, 120, 19)); // the bottom 64 * 0.8 = 51.2
    EXPECT_EQ(form->ClientWidth(), 240);
    EXPECT_EQ(form->ClientHeight(), 80);
    EXPECT_EQ(form->Left(), 10); // the window stays where it was put on the screen
    EXPECT_EQ(form->Top(), 20);
    EXPECT_EQ(form->Font().Height(), -10); // -10.4
    EXPECT_EQ(Child(*form, "Label1").Font().Height(), -10);
    EXPECT_EQ(Child(*form, "Label2").Font().Size(), 10); // 12 points, a whole-point 9.6
    EXPECT_EQ(form->TextHeight(), TextHeightOf(-10));
}

TEST_F(FormScale, EachScreenResolutionScalesOrLeavesTheForm) {
    struct Case {
        const char* what;
        TFormText form;
        int screen;
        TRect edit;
        int clientWidth;
        int fontHeight;
    };
    const int stored = TextHeightOf(-13);
    const Case cases[] = {
        {"at the stored resolution",
         {.pixelsPerInch = 96, .textHeight = stored},
         96,
         Bounds(10, 40, 150, 24),
         300,
         -13},
        {"at twice it",
         {.pixelsPerInch = 96, .textHeight = stored},
         192,
         Bounds(20, 80, 300, 48),
         600,
         -26},
        {"at one and a half",
         {.pixelsPerInch = 96, .textHeight = stored},
         144,
         Bounds(15, 60, 225, 36),
         450,
         -20},
        {"not Scaled",
         {.pixelsPerInch = 96, .textHeight = stored, .scaled = false},
         192,
         Bounds(10, 40, 150, 24),
         300,
         -13},
        {"without PixelsPerInch: laid out for this screen",
         {.textHeight = stored},
         192,
         Bounds(10, 40, 150, 24),
         300,
         -13},
        // The font here is half as high as where the form was made: the text height halves
        // the controls (not the window), then twice the resolution doubles everything.
        {"after the text height",
         {.pixelsPerInch = 96, .textHeight = 2 * stored},
         192,
         Bounds(10, 40, 150, 24),
         600,
         -26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform->SetPixelsPerInch(c.screen);
        auto form = Read(c.form);
        EXPECT_EQ(EditBounds(*form), c.edit);
        EXPECT_EQ(form->ClientWidth(), c.clientWidth);
        EXPECT_EQ(form->Font().Height(), c.fontHeight);
    }
}

TEST_F(FormScale, AScaledFormWrittenBackReadsAgainUnchanged) {
    platform->SetPixelsPerInch(144);
    auto form = Read(TFormText{.pixelsPerInch = 96, .textHeight = TextHeightOf(-13)});
    const std::string written = WriteComponentToStream(form.get());
    auto again = Read(written);
    EXPECT_EQ(again->PixelsPerInch(), 144);
    EXPECT_EQ(EditBounds(*again), EditBounds(*form));
    EXPECT_EQ(again->ClientWidth(), form->ClientWidth());
    EXPECT_EQ(again->ClientHeight(), form->ClientHeight());
    EXPECT_EQ(again->Font().Height(), form->Font().Height());
}

} // namespace
