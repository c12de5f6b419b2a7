#include "kt/platform/x11/XcbPresenter.h"
#include "kt/platform/ClipRects.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace kt {

namespace {

// PutImage's own fields before the pixels.
constexpr size_t kPutImageHeader = 24;
// A bound on one piece, so that a window costs no large buffer: its first frame goes this way,
// and a smaller buffer reused for more requests keeps the peak of the start-up down.
constexpr size_t kMaxPiece = 64 * 1024;
// How long the server may take to copy from a segment before we give up waiting.
constexpr auto kCompletionWait = std::chrono::seconds(2);

} // namespace

std::vector<PlatformRect> SplitForPutImage(const PlatformRect& rect, const XcbPixelFormat& format,
                                           size_t maxBytes) {
    std::vector<PlatformRect> pieces;
    if (rect.W <= 0 || rect.H <= 0)
        return pieces;
    int columns = rect.W;
    if (format.RowBytes(columns) > maxBytes) {
        columns = int(std::max<size_t>(maxBytes / (format.BitsPerPixel / 8), 1));
        while (columns > 1 && format.RowBytes(columns) > maxBytes)
            --columns; // the row's padding
    }
    const int rows = int(std::clamp<size_t>(maxBytes / format.RowBytes(columns), 1, rect.H));
    for (int x = 0; x < rect.W; x += columns)
        for (int y = 0; y < rect.H; y += rows)
            pieces.push_back({rect.X + x, rect.Y + y, std::min(columns, rect.W - x),
                              std::min(rows, rect.H - y)});
    return pieces;
}

XcbPresenter::XcbPresenter(XcbConnection& connection, const XcbPixelFormat& format)
    : m_connection(connection), m_format(format) {
    xcb_prefetch_extension_data(connection.Get(), &xcb_shm_id);
}

XcbPresenter::~XcbPresenter() {
    for (auto& [window, segment] : m_segments)
        Detach(segment);
    if (m_gc)
        xcb_free_gc(m_connection.Get(), m_gc);
}

xcb_gcontext_t XcbPresenter::Gc() {
    if (!m_gc) {
        xcb_connection_t* c = m_connection.Get();
        m_gc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, m_gc, m_connection.Screen()->root, XCB_GC_GRAPHICS_EXPOSURES,
                      &noExposures);
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        m_shm = shm && shm->present;
        m_completion = m_shm ? uint8_t(shm->first_event + XCB_SHM_COMPLETION) : 0;
    }
    return m_gc;
}

XcbPresented XcbPresenter::Present(xcb_window_t window, const PixelView& pixels,
                                   std::span<const PlatformRect> rects) {
    XcbPresented presented;
    presented.Rects = ClipRects(rects, pixels.Width, pixels.Height);
    const std::vector<PlatformRect>& clipped = presented.Rects;
    if (clipped.empty())
        return presented;
    Gc();
    // A window's first frame goes by PutImage: a fresh segment costs more (its pages faulted
    // in on both sides, an attach) than sending the pixels once. The segment follows it.
    const bool first = m_shm && !m_segments.contains(window);
    Segment* segment = m_shm && !first ? SegmentFor(window, pixels.Width, pixels.Height) : nullptr;
    if (!segment || !PutShm(window, *segment, pixels, clipped, presented.FirstRequest)) {
        presented.FirstRequest = PutImage(window, pixels, clipped);
        if (first) {
            // On screen before it returns, as a put through the segment is.
            xcb_connection_t* c = m_connection.Get();
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            SegmentFor(window, pixels.Width, pixels.Height);
        }
    }
    m_connection.Flush();
    return presented;
}

XcbPresenter::Segment* XcbPresenter::SegmentFor(xcb_window_t window, int width, int height) {
    Segment& segment = m_segments[window];
    if (segment.Data && segment.Width == width && segment.Height == height)
        return &segment;
    Detach(segment);
    if (Attach(segment, width, height))
        return &segment;
    m_segments.erase(window);
    return nullptr;
}

bool XcbPresenter::Attach(Segment& segment, int width, int height) {
    const size_t stride = m_format.RowBytes(width);
    const int id = shmget(IPC_PRIVATE, stride * size_t(height), IPC_CREAT | 0600);
    if (id < 0)
        return false; // out of segments: PutImage serves
    void* data = shmat(id, nullptr, 0);
    if (data == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    // Not checked on its own: the answer to the first put tells whether the server took it,
    // without a round trip of its own.
    xcb_connection_t* c = m_connection.Get();
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    const xcb_void_cookie_t attach = xcb_shm_attach(c, seg, uint32_t(id), 1);
    segment = {seg, static_cast<uint8_t*>(data), width, height, stride, id, attach.sequence};
    return true;
}

void XcbPresenter::Detach(Segment& segment) {
    if (!segment.Data)
        return;
    xcb_shm_detach(m_connection.Get(), segment.Id);
    shmdt(segment.Data);
    if (segment.ShmId >= 0)
        shmctl(segment.ShmId, IPC_RMID, nullptr);
    segment = {};
}

void XcbPresenter::Forget(xcb_window_t window) {
    if (auto it = m_segments.find(window); it != m_segments.end()) {
        Detach(it->second);
        m_segments.erase(it);
    }
}

bool XcbPresenter::PutShm(xcb_window_t window, Segment& segment, const PixelView& pixels,
                          std::span<const PlatformRect> rects, uint32_t& firstRequest) {
    const int bytes = m_format.BitsPerPixel / 8;
    for (const PlatformRect& r : rects)
        m_format.Convert(
            pixels.Data + size_t(r.Y) * pixels.Stride + size_t(r.X) * 3, pixels.Stride, r.W, r.H,
            segment.Data + size_t(r.Y) * segment.Stride + size_t(r.X) * bytes, segment.Stride);
    xcb_connection_t* c = m_connection.Get();
    uint32_t first = 0, last = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const PlatformRect& r = rects[i];
        const bool lastOne = i + 1 == rects.size();
        last = xcb_shm_put_image(c, window, m_gc, uint16_t(segment.Width), uint16_t(segment.Height),
                                 uint16_t(r.X), uint16_t(r.Y), uint16_t(r.W), uint16_t(r.H),
                                 int16_t(r.X), int16_t(r.Y), m_format.Depth,
                                 XCB_IMAGE_FORMAT_Z_PIXMAP, lastOne ? 1 : 0, segment.Id, 0)
                   .sequence;
        if (i == 0) {
            firstRequest = last;
            first = segment.ShmId >= 0 ? segment.AttachSequence : last;
        }
    }
    // The segment is ours again, and the pixels on screen, once the server says it copied
    // them; an error of the attach or of a put comes instead.
    const xcb_shm_seg_t seg = segment.Id;
    const uint8_t completion = m_completion;
    XcbEvent answer = m_connection.WaitFor(
        [&](const xcb_generic_event_t& e) {
            if (e.response_type == 0) {
                const uint32_t sequence =
                    reinterpret_cast<const xcb_generic_error_t&>(e).full_sequence;
                return sequence - first <= last - first;
            }
            const auto& done = reinterpret_cast<const xcb_shm_completion_event_t&>(e);
            return XcbConnection::EventType(e) == completion && done.drawable == window &&
                   done.shmseg == seg;
        },
        Clock::now() + kCompletionWait);
    if (answer && answer->response_type == 0) {
        // A server on another machine cannot see our memory; it will not learn to. The pixels
        // go the other way from now on.
        m_shm = false;
        Forget(window);
        return false;
    }
    if (answer && segment.ShmId >= 0) {
        // The server has it: removed now, the segment goes with the last process that detaches.
        shmctl(segment.ShmId, IPC_RMID, nullptr);
        segment.ShmId = -1;
    }
    return true;
}

uint32_t XcbPresenter::PutImage(xcb_window_t window, const PixelView& pixels,
                                std::span<const PlatformRect> rects) {
    uint32_t first = 0;
    xcb_connection_t* c = m_connection.Get();
    // The setup's limit holds without BIG-REQUESTS, whose enabling would cost two round trips.
    const size_t maxRequest = size_t(xcb_get_setup(c)->maximum_request_length) * 4;
    const size_t limit = std::min(maxRequest - kPutImageHeader, kMaxPiece);
    // One piece at a time: a request's pixels are written or queued before it returns.
    for (const PlatformRect& r : rects)
        for (const PlatformRect& piece : SplitForPutImage(r, m_format, limit)) {
            const size_t stride = m_format.RowBytes(piece.W);
            const size_t bytes = stride * size_t(piece.H);
            if (bytes > m_piece.size())
                m_piece = TZeroedBytes(bytes);
            m_format.Convert(pixels.Data + size_t(piece.Y) * pixels.Stride + size_t(piece.X) * 3,
                             pixels.Stride, piece.W, piece.H, m_piece.data(), stride);
            const uint32_t sequence =
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_gc, uint16_t(piece.W),
                              uint16_t(piece.H), int16_t(piece.X), int16_t(piece.Y), 0,
                              m_format.Depth, uint32_t(bytes), m_piece.data())
                    .sequence;
            if (!first)
                first = sequence;
        }
    return first;
}

bool XcbPresenter::HandleEvent(const xcb_generic_event_t& e) const {
    return m_completion && XcbConnection::EventType(e) == m_completion;
}

} // namespace kt
