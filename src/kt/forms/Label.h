#pragma once
// TLabel: a caption drawn on its parent with the parent's font and colour by default. With
// AutoSize it takes the size of its text (after loading, and whenever caption or font change).
#include "kt/Export.h"
#include "kt/controls/GraphicControl.h"

namespace kt {

/// A caption drawn on its parent: a graphic control without a window of its own, its text
/// the control's Caption (SetCaption) in Font and Color, by default its parent's colour
/// (ParentColor). Made 65 x 17. Published: Align, Anchors, AutoSize, Caption, Color, Enabled,
/// Font, ParentColor, ParentFont, ParentShowHint, PopupMenu, ShowHint, Transparent, Visible,
/// OnClick, OnContextPopup, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp.
class KT_API TLabel : public TGraphicControl {
    KT_CLASS(TLabel, TGraphicControl)
public:
    /// An empty label of 65 x 17 owned by `owner`.
    explicit TLabel(TComponent* owner);

    /// Whether the label takes the size of its text; default true. It does so after loading
    /// and whenever Caption or Font change, and at once when switched on.
    ///@{
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    ///@}
    /// A transparent label draws only its glyphs over what lies below; otherwise it fills its
    /// rectangle with Color first. Default false; a change repaints.
    ///@{
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    ///@}

    /// After a form stream is read: takes the size of the text when AutoSize.
    void Loaded() override;

protected:
    /// The background (unless Transparent), then the caption at the top left.
    void Paint() override;
    /// Caption changed: resize when AutoSize, repaint.
    void TextChanged() override;
    /// Font changed: resize when AutoSize, repaint.
    void FontChanged() override;

private:
    void AdjustBounds();

    bool m_autoSize = true;
    bool m_transparent = false;
};

} // namespace kt
