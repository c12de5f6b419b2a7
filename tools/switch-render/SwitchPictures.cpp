/*
 * Draws switch pictures into a caller's bitmap, which is sized and set to 24 bits here. Both entry
 * points set up a local painter before asking it for anything, so no state passes between calls.
 * One serves a single request; the other lays out a fixed sheet.
 */
#include "SwitchPictures.h"

#include "kt/graphics/Canvas.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <algorithm>

namespace kt {

namespace {

void CopyPicture(const TBitmap& source, TBitmap& out) {
    out.SetPixelFormat(pf24bit);
    out.Assign(source);
}

} // namespace

void RenderSwitchPicture(const TSwitchRequest& request, TBitmap& out) {
    TktSwitchPainter painter;
    painter.Setup(request.Width, request.Height, request.Hexadecimal ? 16 : 10, request.Background,
                  request.Hexadecimal);
    switch (request.Picture) {
    case TSwitchPicture::Body:
        CopyPicture(painter.BodyImage(), out);
        return;
    case TSwitchPicture::Strip:
        CopyPicture(painter.DialStrip(), out);
        return;
    // Only this picture uses Position; the body and the strip are copied from the painter whole.
    case TSwitchPicture::Switch:
        out.SetPixelFormat(pf24bit);
        out.SetSize(request.Width, request.Height);
        painter.DrawSwitch(out.Canvas(), 0, 0, request.Position);
        return;
    }
}

void RenderGallery(TBitmap& out) {
    struct Row {
        int width, height, count;
        bool hexadecimal;
    };
    const Row rows[] = {{40, 70, 10, false}, {30, 50, 16, true}};
    const int gap = 4;
    // The widest row sets the width: 4 + 10 * 44 = 444 against 4 + 16 * 34 = 548, so 548. Heights
    // add up to 4 + 74 + 54 = 132.
    int sheetWidth = 0, sheetHeight = gap;
    for (const Row& row : rows) {
        sheetWidth = std::max(sheetWidth, gap + row.count * (row.width + gap));
        sheetHeight += row.height + gap;
    }
    out.SetPixelFormat(pf24bit);
    out.SetSize(sheetWidth, sheetHeight);
    TCanvas& canvas = out.Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, sheetWidth, sheetHeight));
    int y = gap;
    for (const Row& row : rows) {
        TktSwitchPainter painter;
        painter.Setup(row.width, row.height, row.count, clBtnFace, row.hexadecimal);
        for (int p = 0; p < row.count; ++p)
            painter.DrawSwitch(canvas, gap + p * (row.width + gap), y, p);
        y += row.height + gap;
    }
}

} // namespace kt
