#pragma once
// Puts the toolkit's pixels into windows: through a shared memory segment per window (MIT-SHM)
// sized to its client area, made after the window's first frame (which PutImage sends), or, where
// the server has no MIT-SHM or cannot attach our segment (another machine), through PutImage in
// pieces under the server's request size.
#include "kt/platform/Platform.h"
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbPixelFormat.h"
#include "kt/sysutils/ZeroedBytes.h"

#include <xcb/shm.h>

#include <map>
#include <span>
#include <vector>

namespace kt {

// What a present put on the screen, and the sequence number of its first request: damage that
// the server reports from before that request is repainted already.
struct XcbPresented {
    std::vector<PlatformRect> Rects;
    uint32_t FirstRequest = 0;
};

class XcbPresenter {
public:
    // Asks whether the server has MIT-SHM; the answer is read at the first present.
    XcbPresenter(XcbConnection& connection, const XcbPixelFormat& format);
    ~XcbPresenter();
    XcbPresenter(const XcbPresenter&) = delete;
    XcbPresenter& operator=(const XcbPresenter&) = delete;

    // Copies `rects` of `pixels` (the whole client area) into `window`; answers the rectangles,
    // clipped to the pixels, that it copied. Returns once the server has taken the pixels.
    XcbPresented Present(xcb_window_t window, const PixelView& pixels,
                         std::span<const PlatformRect> rects);
    // The window is gone: its segment goes too.
    void Forget(xcb_window_t window);
    // Swallows a late MIT-SHM completion.
    bool HandleEvent(const xcb_generic_event_t& e) const;

private:
    struct Segment {
        xcb_shm_seg_t Id = 0;
        uint8_t* Data = nullptr;
        int Width = 0;
        int Height = 0;
        size_t Stride = 0;
        // Until the server's first answer about it: the system's id, to remove the segment
        // once the server has it (-1 after), and the sequence of the attach request.
        int ShmId = -1;
        uint32_t AttachSequence = 0;
    };
    Segment* SegmentFor(xcb_window_t window, int width, int height);
    bool Attach(Segment& segment, int width, int height);
    void Detach(Segment& segment);
    // Each answers the sequence number of its first request.
    bool PutShm(xcb_window_t window, Segment& segment, const PixelView& pixels,
                std::span<const PlatformRect> rects, uint32_t& firstRequest);
    uint32_t PutImage(xcb_window_t window, const PixelView& pixels,
                      std::span<const PlatformRect> rects);
    xcb_gcontext_t Gc();

    XcbConnection& m_connection;
    XcbPixelFormat m_format;
    xcb_gcontext_t m_gc = 0; // made on the first present
    // A PutImage piece's pixels, kept: each present would fault fresh pages in again.
    TZeroedBytes m_piece;
    bool m_shm = true;        // until the server says no
    uint8_t m_completion = 0; // the event type of MIT-SHM's completion, 0 without MIT-SHM
    std::map<xcb_window_t, Segment> m_segments;
};

// The pieces that PutImage sends `rect` in: bands of whole rows, each at most `maxBytes` of
// pixels in `format`, narrower columns only when a single row is larger than that.
std::vector<PlatformRect> SplitForPutImage(const PlatformRect& rect, const XcbPixelFormat& format,
                                           size_t maxBytes);

} // namespace kt
