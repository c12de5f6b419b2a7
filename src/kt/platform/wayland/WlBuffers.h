#pragma once
// The pixels of one surface in wl_shm buffers: two (a third only while the compositor holds
// both), each of the surface's size in XRGB8888. A present copies only its rectangles into a
// free buffer, with what that buffer missed while the other was shown, and reports them (not
// what it caught up on) as the surface's damage. Whole rows (a new buffer's, the first frame's)
// are written through the buffer's file, which costs less than mapping it page by page; parts
// of rows go through a mapping made at the first of them, which holds only the pages they
// reach.
#include "kt/platform/Platform.h"

#include "kt/platform/wayland/WlClient.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kt {

class WlBuffers {
public:
    explicit WlBuffers(wl_shm* shm);
    ~WlBuffers();
    WlBuffers(const WlBuffers&) = delete;
    WlBuffers& operator=(const WlBuffers&) = delete;

    // Copies `rects` (clipped already) of `pixels` into the buffer that the next Take gives,
    // made at the pixels' size, or at `width` x `height` where that is larger: the columns and
    // rows beyond the pixels repeat their last column and row. Returns false when no buffer
    // could be had.
    bool Draw(const PixelView& pixels, std::span<const PlatformRect> rects, int width = 0,
              int height = 0);
    // Whether something was drawn since the last Take.
    bool Pending() const { return m_pending != nullptr; }
    // The buffer drawn into, to attach, and the damage drawn since the last Take; the buffer
    // counts as the compositor's until it releases it.
    wl_buffer* Take(std::vector<PlatformRect>& damage);
    // The size of the buffer the last Take gave.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    struct Buffer {
        wl_buffer* Proxy = nullptr;
        int Fd = -1;            // its memory, Width * Height * 4 bytes
        uint8_t* Map = nullptr; // that memory, once parts of rows were written
        int Width = 0;
        int Height = 0;
        bool Busy = false;                  // the compositor reads it
        std::vector<PlatformRect> Missed{}; // drawn into another buffer since this one was
        ~Buffer();
    };
    static void Released(void* data, wl_buffer* buffer);
    Buffer* Free(int width, int height);
    std::unique_ptr<Buffer> Make(int width, int height);
    // Writes `r` (clipped to `b`) of `pixels` into `b`; false when the memory is not to be had.
    bool WriteRect(Buffer& b, const PixelView& pixels, const PlatformRect& r);

    wl_shm* m_shm;
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    Buffer* m_pending = nullptr;
    std::vector<PlatformRect> m_damage;
    std::vector<uint8_t> m_rows; // rows on their way to a buffer
    int m_width = 0;
    int m_height = 0;
    int m_pixelsWidth = 0; // the size of the pixels last drawn
    int m_pixelsHeight = 0;
};

} // namespace kt
