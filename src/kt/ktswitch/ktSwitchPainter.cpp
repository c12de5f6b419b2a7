#include "kt/ktswitch/ktSwitchPainter.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/graphics/FontFace.h"
#include "kt/graphics/Gdi.h"
#include "kt/ktswitch/GraphicsHelper.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <limits>

namespace kt {

const TClassInfo& TktSwitchPainter::StaticClass() {
    static const auto info = TClassBuilder<TktSwitchPainter>("TktSwitchPainter").Build();
    return *info;
}

TktSwitchPainter::TktSwitchPainter()
    : m_bodyImage(std::make_unique<TBitmap>()), m_frameImage(std::make_unique<TBitmap>()),
      m_dialStrip(std::make_unique<TBitmap>()), m_dialCell(std::make_unique<TBitmap>()) {
    m_bodyImage->SetPixelFormat(pf24bit);
    m_frameImage->SetPixelFormat(pf24bit);
    m_dialStrip->SetPixelFormat(pf24bit);
    m_dialCell->SetPixelFormat(pf24bit);
    m_ready = false;
}

TktSwitchPainter::~TktSwitchPainter() {
    m_bodyImage.reset();
    m_frameImage.reset();
    m_dialStrip.reset();
    m_dialCell.reset();
}

namespace {
int64_t g_dialStripLimit = int64_t(64) << 20;
// The pictures stay below the largest bitmap; past it the switch is drawn directly.
int64_t g_pictureLimit = int64_t(256) << 20;
constexpr int32_t kMaxSide = 32767;
// A dial of this size or more that shows less than a quarter of its rows is drawn directly:
// its picture would cost far more than what shows of it.
constexpr int64_t kHiddenDialBytes = int64_t(4) << 20;
} // namespace

int64_t TktSwitchPainter::PictureLimit() {
    return g_pictureLimit;
}

void TktSwitchPainter::SetPictureLimit(int64_t bytes) {
    g_pictureLimit = bytes;
}

int64_t TktSwitchPainter::DialStripLimit() {
    return g_dialStripLimit;
}

void TktSwitchPainter::SetDialStripLimit(int64_t bytes) {
    g_dialStripLimit = bytes;
}

void TktSwitchPainter::Setup(int32_t width, int32_t height, int32_t positionCount,
                             TColor backgroundColor, bool hexadecimal) {
    // The pictures of the same parameters, font and limits are already there (a switch sets
    // up when loaded and again when sized).
    if (m_ready && width == m_width && height == m_height && positionCount == m_positionCount &&
        backgroundColor == m_backgroundColor && hexadecimal == m_hexadecimal &&
        m_fontGeneration == TFontFace::Generation() && m_builtStripLimit == g_dialStripLimit &&
        m_builtPictureLimit == g_pictureLimit)
        return;
    // Until every picture is rebuilt the old ones no longer match the parameters.
    m_ready = false;
    m_withStrip = false;
    m_dials.clear();
    if (width < 1 || height < 1 || positionCount < 1)
        return;
    const int64_t stripWidth = int64_t(positionCount) * width;
    if (stripWidth > std::numeric_limits<int32_t>::max())
        throw EOutOfResources("Cannot make a bitmap of " + IntToStr(stripWidth) + " x " +
                              IntToStr(width) + " pixels: the width does not fit");

    if (width > kMaxSide || height > kMaxSide)
        throw EOutOfResources("Cannot draw a switch of " + IntToStr(width) + " x " +
                              IntToStr(height) + " pixels: the largest is " + IntToStr(kMaxSide) +
                              " x " + IntToStr(kMaxSide));

    m_width = width;
    m_height = height;
    m_backgroundColor = backgroundColor;
    m_digitAscent = width / 2;
    m_positionCount = positionCount;
    m_hexadecimal = hexadecimal;

    const int64_t pictureBytes = int64_t(width) * std::max(width, height) * 3;
    const bool mostlyHidden =
        int64_t(width) * width * 3 >= kHiddenDialBytes && width > 4 * int64_t(height);
    m_direct = (pictureBytes > g_pictureLimit || mostlyHidden) && width >= 21;
    if (m_direct) {
        m_bodyImage->SetSize(0, 0);
        m_frameImage->SetSize(0, 0);
    } else {
        m_bodyImage->SetSize(m_width, m_height);
        m_frameImage->SetSize(m_width, m_height);
    }

    TCanvas& frame = m_frameImage->Canvas();
    frame.Font().SetName("Arial");
    frame.Font().SetHeight(m_width / 2);
    OUTLINETEXTMETRIC metrics;
    if (GetOutlineTextMetricsA(frame.Handle(), kOutlineTextMetricSize, &metrics) != 0)
        m_digitAscent = metrics.otmMacAscent;
    m_fontGeneration = TFontFace::Generation();
    m_builtStripLimit = g_dialStripLimit;
    m_builtPictureLimit = g_pictureLimit;

    // Cells are built one by one only where they have black margins of three columns (i >= 3
    // below): then smoothing a cell alone gives the pixels smoothing the strip would.
    const bool wholeStrip = !m_direct && (stripWidth * width * 3 <= g_dialStripLimit || width < 21);
    m_cellPosition = -1;
    m_dialStrip->SetSize(0, 0);
    m_dialCell->SetSize(0, 0);
    if (m_direct) {
        m_ready = true;
        return;
    }
    if (wholeStrip) {
        // The dials come when first drawn (a switch shows one of them).
        m_withStrip = true;
        m_dials.resize(size_t(positionCount));
    } else {
        // Made now, so that a size too large for even one cell is refused here.
        m_dialCell->SetSize(m_width + 2, m_width);
    }

    BuildBody();
    m_ready = true;
}

void TktSwitchPainter::DrawSwitch(TCanvas& canvas, int32_t x, int32_t y, int32_t position) {
    if (!m_ready)
        return;
    // The digits' font file changed (CheckFontRecord, RegisterFontFile): the arch above the
    // digit follows its ascent.
    if (m_fontGeneration != TFontFace::Generation()) {
        Setup(m_width, m_height, m_positionCount, m_backgroundColor, m_hexadecimal);
        if (!m_ready)
            return;
    }
    const int32_t n = m_positionCount, w = m_width, h = m_height;
    int32_t p = position % n;
    if (p < 0)
        p += n;
    const std::string digit = p < 16 ? std::string(1, "0123456789ABCDEF"[p]) : IntToHex(p, 1);
    if (m_direct) {
        DrawDirect(canvas, x, y, p, digit);
        return;
    }

    TCanvas& frame = m_frameImage->Canvas();
    frame.Draw(0, 0, *m_bodyImage);
    {
        TRegionHandle region(CreateEllipticRgn(2, h - w + 2, w - 2, h - 2));
        SelectClipRgn(frame.Handle(), region.Get());
        if (m_withStrip) {
            frame.CopyRect(Rect(0, h - w, w, h), BuildDial(p).Canvas(), Rect(0, 0, w, w));
        } else {
            BuildDialCell(p);
            frame.CopyRect(Rect(0, h - w, w, h), m_dialCell->Canvas(),
                           Rect(m_cellLeft, 0, m_cellLeft + w, w));
        }
        SelectClipRgn(frame.Handle(), nullptr);
    }
    frame.Brush().SetStyle(bsClear);
    frame.Font().SetColor(clWhite);
    const int cx = frame.TextExtent(digit).cx;
    SetTextAlign(frame.Handle(), TA_BASELINE);
    frame.TextOut((w - cx) / 2, h - w, digit);

    canvas.Draw(x, y, *m_frameImage);
}

} // namespace kt
