#include "SwitchIcon.h"

#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <algorithm>

namespace kt {

namespace {

// The demo's switch is 40 x 70; at the icon's height it keeps that shape.
constexpr int kSwitchWidth = 40;
constexpr int kSwitchHeight = 70;
constexpr int kDemoPosition = 4;
// Drawn twice as large and averaged down: at 16 and 32 pixels the switch drawn directly loses
// its digit under the arch, and four times as large its rings fade to hairlines.
constexpr int kSupersample = 2;

void DrawOn(TBitmap& bitmap, int size, int width, int position, TColor background) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(size, size);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(background);
    canvas.FillRect(Rect(0, 0, size, size));
    TktSwitchPainter painter;
    painter.Setup(width, size, 10, background, false);
    painter.DrawSwitch(canvas, (size - width) / 2, 0, position);
}

// Each pixel of the icon averages `scale` x `scale` pixels of the switch drawn that much
// larger, weighted by their coverage, so that small sizes keep the switch's shape.
TIconImage Reduce(const TIconImage& large, int scale) {
    TIconImage image;
    image.Width = large.Width / scale;
    image.Height = large.Height / scale;
    image.Pixels.resize(size_t(image.Width) * size_t(image.Height));
    const int n = scale * scale;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            int alpha = 0, sum[3] = {0, 0, 0};
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i) {
                    const uint32_t p = large.Pixel(x * scale + i, y * scale + j);
                    const int a = int(p >> 24);
                    alpha += a;
                    for (int k = 0; k < 3; ++k)
                        sum[k] += int(p >> (8 * k) & 0xFF) * a;
                }
            uint32_t pixel = uint32_t((alpha + n / 2) / n) << 24;
            for (int k = 0; k < 3; ++k)
                if (alpha)
                    pixel |= uint32_t((sum[k] + alpha / 2) / alpha) << (8 * k);
            image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)] = pixel;
        }
    return image;
}

TIconImage Render(int size, int position) {
    const int width = std::max(1, (size * kSwitchWidth + kSwitchHeight / 2) / kSwitchHeight);
    // Drawn once on black and once on white: where the two agree the switch is opaque, where
    // they differ by everything it is clear, and the difference in between is its coverage.
    TBitmap onBlack, onWhite;
    DrawOn(onBlack, size, width, position, clBlack);
    DrawOn(onWhite, size, width, position, clWhite);
    TIconImage image;
    image.Width = size;
    image.Height = size;
    image.Pixels.resize(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y) {
        const uint8_t* b = onBlack.ScanLine(y);
        const uint8_t* w = onWhite.ScanLine(y);
        for (int x = 0; x < size; ++x, b += 3, w += 3) {
            int spread = 0;
            for (int k = 0; k < 3; ++k)
                spread = std::max(spread, int(w[k]) - int(b[k]));
            const int alpha = 255 - std::clamp(spread, 0, 255);
            uint32_t pixel = uint32_t(alpha) << 24;
            for (int k = 0; k < 3; ++k) {
                // On black the colour shows times its coverage.
                const int c = alpha ? std::min(255, (b[k] * 255 + alpha / 2) / alpha) : 0;
                pixel |= uint32_t(c) << (8 * k);
            }
            image.Pixels[size_t(y) * size_t(size) + size_t(x)] = pixel;
        }
    }
    return image;
}

} // namespace

TIconImage RenderSwitchIconImage(int size, int position) {
    return Reduce(Render(size * kSupersample, position), kSupersample);
}

TIcon RenderSwitchIcon() {
    TIcon icon;
    for (int size : kIconSizes)
        icon.AddImage(RenderSwitchIconImage(size, kDemoPosition));
    return icon;
}

TIconImage IconSheet(const TIcon& icon) {
    constexpr int gap = 4;
    TIconImage sheet;
    sheet.Width = gap;
    for (const TIconImage& image : icon.Images()) {
        sheet.Width += image.Width + gap;
        sheet.Height = std::max(sheet.Height, image.Height + 2 * gap);
    }
    sheet.Pixels.assign(size_t(sheet.Width) * size_t(sheet.Height), 0);
    int left = gap;
    for (const TIconImage& image : icon.Images()) {
        for (int y = 0; y < image.Height; ++y)
            std::copy_n(&image.Pixels[size_t(y) * size_t(image.Width)], image.Width,
                        &sheet.Pixels[size_t(y + gap) * size_t(sheet.Width) + size_t(left)]);
        left += image.Width + gap;
    }
    return sheet;
}

} // namespace kt
