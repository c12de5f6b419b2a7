#pragma once
// Between a host toolkit's logical pixels and the device pixels our controls draw in: one rule
// for every toolkit. A widget's ratio (Qt's device pixel ratio, GTK's scale factor, FLTK's
// screen scale) gives the pixels per inch our sizes are scaled to, as a form read at that
// resolution scales them, so that a widget shows what form-render draws at KT_SCALE=ratio.
#include "kt/Export.h"
#include "kt/platform/Platform.h"
#include "kt/platform/ScreenScale.h"

namespace kt {

/// Between a toolkit's logical pixels and our device pixels, at one widget's ratio.
class KT_API HostScale {
public:
    HostScale() = default;
    /// A ratio that is no positive number counts as 1.
    explicit HostScale(double ratio);

    double Ratio() const { return m_ratio; }
    /// The ratio as KT_SCALE measures it: 144 at 1.5.
    int PixelsPerInch() const { return m_pixelsPerInch; }

    /// A size in logical pixels (or a font in points) as our control has it: MulDiv by
    /// PixelsPerInch over 96, as a form's ChangeScale does, but saturated, so that a size too
    /// large at 1 stays too large at any ratio rather than wrapping round to a small one.
    int Scaled(int logical) const;
    /// A widget's logical length in device pixels, at least 1.
    int ToDevice(int logical) const;
    /// The logical length that covers `device` pixels.
    int ToLogical(int device) const;
    /// The logical rectangle that covers a rectangle of device pixels.
    PlatformRect ToLogical(const PlatformRect& device) const;
    /// The device pixel a logical coordinate falls in (toolkits give pointers in fractions).
    int PointToDevice(double logical) const;

    friend bool operator==(const HostScale&, const HostScale&) = default;

private:
    double m_ratio = 1;
    int m_pixelsPerInch = kBasePixelsPerInch;
};

} // namespace kt
