/*
 * Draws a caption and, with AutoSize on, keeps the label's bounds fitted to it. Changes of text,
 * font or AutoSize, and the end of loading, all lead to AdjustBounds, which measures the caption
 * and calls SetBounds. Paint uses the same font but does not measure. The csOpaque style has to
 * agree with m_transparent, because Paint fills the background just when the label is not
 * transparent.
 */
#include "kt/forms/Label.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/controls/WinControl.h"

namespace kt {

const TClassInfo& TLabel::StaticClass() {
    using C = TLabel;
    // Built once, on the first call, and shared by later ones.
    static const auto info = TClassBuilder<C>("TLabel")
                                 .Publish("Align")
                                 .Publish("Anchors")
                                 .Boolean("AutoSize", &C::AutoSize, &C::SetAutoSize, true)
                                 .Publish("Caption")
                                 .Publish("Color")
                                 .Publish("Enabled")
                                 .Publish("Font")
                                 .Publish("ParentColor", true)
                                 .Publish("ParentFont")
                                 .Publish("ParentShowHint")
                                 .Publish("PopupMenu")
                                 .Publish("ShowHint")
                                 .Boolean("Transparent", &C::Transparent, &C::SetTransparent, false)
                                 .Publish("Visible")
                                 .Publish("OnClick")
                                 .Publish("OnContextPopup")
                                 .Publish("OnDblClick")
                                 .Publish("OnMouseDown")
                                 .Publish("OnMouseMove")
                                 .Publish("OnMouseUp")
                                 .Build();
    return *info;
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetParentColor(true);
    m_controlStyle.Include(csOpaque).Include(csReplicatable);
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool value) {
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    // Switching on fits the label at once; switching off leaves the bounds as they are.
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    if (value == m_transparent)
        return;
    m_transparent = value;
    // An opaque control promises to cover its whole area, which a label without a background does
    // not do.
    if (value)
        m_controlStyle.Exclude(csOpaque);
    else
        m_controlStyle.Include(csOpaque);
    Invalidate();
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while Loading() is true, so a caption or font read from a form is
    // fitted here, after the base class has finished its part.
    AdjustBounds();
}

void TLabel::TextChanged() {
    // Needed besides AdjustBounds, which does nothing with AutoSize off and may arrive at the same
    // size for a different text.
    Invalidate();
    AdjustBounds();
}

void TLabel::FontChanged() {
    Invalidate();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!m_autoSize || Loading())
        return;
    TCanvas& canvas = Canvas();
    // The canvas has to measure with the label's own font, the one that Paint draws with.
    canvas.Font().Assign(Font());
    // An empty caption keeps the height of a line.
    TSize extent = canvas.TextExtent(Caption().empty() ? std::string("0") : Caption());
    int width = Caption().empty() ? 0 : extent.cx;
    // The top-left corner stays put, so the label grows to the right and down. A caption measuring
    // 31 by 13 gives those bounds; an empty one gives width 0 and the height of "0".
    SetBounds(Left(), Top(), width, extent.cy);
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    if (!m_transparent) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    // Assigned on each paint, which also undoes the grey that a disabled label put on the canvas
    // font. The label's own Font keeps its colour.
    canvas.Font().Assign(Font());
    if (!Enabled())
        canvas.Font().SetColor(clGrayText);
    // Text is drawn without a background of its own, so that a transparent label shows what lies
    // behind it.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, Caption());
    canvas.Brush().SetStyle(bsSolid);
}

} // namespace kt
