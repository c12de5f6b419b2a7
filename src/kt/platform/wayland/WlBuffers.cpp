#include "kt/platform/wayland/WlBuffers.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace kt {

namespace {

constexpr size_t kMostBuffers = 3;
// Beyond this many rectangles a buffer missed, it is drawn whole when next used.
constexpr size_t kMostMissed = 64;

// One row of 24-bit BGR to XRGB8888 (little-endian: B, G, R, X in memory).
void CopyRow(const uint8_t* from, uint8_t* to, int width) {
    auto* out = reinterpret_cast<uint32_t*>(to);
    for (int x = 0; x < width; ++x, from += 3)
        out[x] = 0xFF000000u | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
}

} // namespace

WlBuffers::WlBuffers(wl_shm* shm) : m_shm(shm) {}

WlBuffers::~WlBuffers() = default;

WlBuffers::Buffer::~Buffer() {
    if (Proxy)
        wl_buffer_destroy(Proxy);
    if (Data)
        munmap(Data, Size);
}

void WlBuffers::Released(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->Busy = false;
}

std::unique_ptr<WlBuffers::Buffer> WlBuffers::Make(int width, int height) {
    const int stride = width * 4;
    const size_t size = size_t(stride) * size_t(height);
    const int fd = memfd_create("kt-shm", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, off_t(size)) != 0) {
        close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto b = std::make_unique<Buffer>();
    b->Data = static_cast<uint8_t*>(data);
    b->Size = size;
    b->Width = width;
    b->Height = height;
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, int32_t(size));
    b->Proxy = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener = {Released};
    wl_buffer_add_listener(b->Proxy, &listener, b.get());
    // A new buffer has seen nothing: all of it is to be drawn.
    b->Missed.push_back({0, 0, width, height});
    return b;
}

WlBuffers::Buffer* WlBuffers::Free(int width, int height) {
    if (m_pending && m_pending->Width == width && m_pending->Height == height)
        return m_pending;
    // Buffers of another size go as soon as the compositor has let them go.
    std::erase_if(m_buffers, [&](const std::unique_ptr<Buffer>& b) {
        return !b->Busy && b.get() != m_pending && (b->Width != width || b->Height != height);
    });
    for (auto& b : m_buffers)
        if (!b->Busy && b->Width == width && b->Height == height)
            return b.get();
    if (m_buffers.size() >= kMostBuffers)
        return nullptr;
    auto made = Make(width, height);
    if (!made)
        return nullptr;
    m_buffers.push_back(std::move(made));
    return m_buffers.back().get();
}

bool WlBuffers::Draw(const PixelView& pixels, std::span<const PlatformRect> given, int width,
                     int height) {
    if (pixels.Width <= 0 || pixels.Height <= 0)
        return false;
    width = std::max(width, pixels.Width);
    height = std::max(height, pixels.Height);
    Buffer* b = Free(width, height);
    if (!b)
        return false;
    if (m_pending && m_pending != b) {
        // Drawn, never shown, and of another size: its damage is moot.
        m_damage.clear();
    }
    if (pixels.Width != m_pixelsWidth || pixels.Height != m_pixelsHeight) {
        // A buffer of the same size may hold the pixels at another: where their last row and
        // column were repeated is not known any more.
        m_pixelsWidth = pixels.Width;
        m_pixelsHeight = pixels.Height;
        for (auto& other : m_buffers)
            other->Missed.assign(1, {0, 0, other->Width, other->Height});
    }
    // What reaches the pixels' last column or row reaches the buffer's, which repeat them.
    std::vector<PlatformRect> rects(given.begin(), given.end());
    for (PlatformRect& r : rects) {
        if (r.X + r.W >= pixels.Width)
            r.W = width - r.X;
        if (r.Y + r.H >= pixels.Height)
            r.H = height - r.Y;
    }
    std::vector<PlatformRect> todo = std::move(b->Missed);
    b->Missed.clear();
    std::erase_if(todo, [&](const PlatformRect& r) {
        return std::find(rects.begin(), rects.end(), r) != rects.end();
    });
    const bool whole = std::any_of(todo.begin(), todo.end(), [b](const PlatformRect& r) {
        return r.X <= 0 && r.Y <= 0 && r.X + r.W >= b->Width && r.Y + r.H >= b->Height;
    });
    if (whole)
        todo.assign(1, {0, 0, b->Width, b->Height});
    else
        todo.insert(todo.end(), rects.begin(), rects.end());
    const int stride = b->Width * 4;
    for (const PlatformRect& r : todo) {
        const int x0 = std::clamp(r.X, 0, b->Width), x1 = std::clamp(r.X + r.W, 0, b->Width);
        const int y0 = std::clamp(r.Y, 0, b->Height), y1 = std::clamp(r.Y + r.H, 0, b->Height);
        const int copied = std::max(0, std::min(x1, pixels.Width) - x0);
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = b->Data + size_t(y) * size_t(stride);
            if (y >= pixels.Height) { // the rows below the pixels: their last row again
                const uint8_t* last = b->Data + size_t(pixels.Height - 1) * size_t(stride);
                std::memcpy(row + size_t(x0) * 4, last + size_t(x0) * 4, size_t(x1 - x0) * 4);
                continue;
            }
            CopyRow(pixels.Data + size_t(y) * size_t(pixels.Stride) + size_t(x0) * 3,
                    row + size_t(x0) * 4, copied);
            auto* out = reinterpret_cast<uint32_t*>(row);
            for (int x = std::max(x0, pixels.Width); x < x1; ++x)
                out[x] = out[pixels.Width - 1];
        }
    }
    // What the others now lack.
    for (auto& other : m_buffers) {
        if (other.get() == b)
            continue;
        if (other->Missed.size() + rects.size() > kMostMissed)
            other->Missed.assign(1, {0, 0, other->Width, other->Height});
        else
            for (const PlatformRect& r : rects)
                if (std::find(other->Missed.begin(), other->Missed.end(), r) == other->Missed.end())
                    other->Missed.push_back(r);
    }
    // The damage is what changed on screen, not what this buffer had to catch up on (all of
    // it for a surface of a new size); a rectangle drawn again before the compositor saw it
    // is damage once.
    if (b->Width != m_width || b->Height != m_height)
        m_damage.assign(1, {0, 0, b->Width, b->Height});
    for (const PlatformRect& r : rects)
        if (std::find(m_damage.begin(), m_damage.end(), r) == m_damage.end())
            m_damage.push_back(r);
    m_pending = b;
    return true;
}

wl_buffer* WlBuffers::Take(std::vector<PlatformRect>& damage) {
    if (!m_pending)
        return nullptr;
    Buffer* b = std::exchange(m_pending, nullptr);
    b->Busy = true;
    m_width = b->Width;
    m_height = b->Height;
    damage = std::move(m_damage);
    m_damage.clear();
    return b->Proxy;
}

} // namespace kt
