#include "kt/platform/wayland/WlBuffers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace kt {

namespace {

constexpr size_t kMostBuffers = 3;
// Beyond this many rectangles a buffer missed, it is drawn whole when next used.
constexpr size_t kMostMissed = 64;
// Whole rows are converted into a buffer this large and written from it.
constexpr size_t kBandBytes = 32 * 1024;

// One row of 24-bit BGR to XRGB8888 (little-endian: B, G, R, X in memory).
void CopyRow(const uint8_t* from, uint8_t* to, int width) {
    auto* out = reinterpret_cast<uint32_t*>(to);
    for (int x = 0; x < width; ++x, from += 3)
        out[x] = 0xFF000000u | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
}

// Columns x0..x1 of buffer row y from the pixels; rows and columns beyond them repeat their last.
void ConvertRow(const PixelView& pixels, int y, int x0, int x1, uint8_t* to) {
    const uint8_t* row =
        pixels.Data + size_t(std::min(y, pixels.Height - 1)) * size_t(pixels.Stride);
    const int copied = std::max(0, std::min(x1, pixels.Width) - x0);
    CopyRow(row + size_t(x0) * 3, to, copied);
    if (x1 <= pixels.Width)
        return;
    uint32_t last = 0;
    CopyRow(row + size_t(pixels.Width - 1) * 3, reinterpret_cast<uint8_t*>(&last), 1);
    auto* out = reinterpret_cast<uint32_t*>(to);
    for (int x = std::max(x0, pixels.Width); x < x1; ++x)
        out[x - x0] = last;
}

// Writes `bytes` at `at` of the file.
bool WriteAt(int fd, const uint8_t* bytes, size_t size, off_t at) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, bytes + done, size - done, at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

WlBuffers::WlBuffers(wl_shm* shm) : m_shm(shm) {}

WlBuffers::~WlBuffers() = default;

WlBuffers::Buffer::~Buffer() {
    if (Proxy)
        wl_buffer_destroy(Proxy);
    if (Map)
        munmap(Map, size_t(Width) * 4 * size_t(Height));
    if (Fd >= 0)
        close(Fd);
}

void WlBuffers::Released(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->Busy = false;
}

std::unique_ptr<WlBuffers::Buffer> WlBuffers::Make(int width, int height) {
    const int stride = width * 4;
    const size_t size = size_t(stride) * size_t(height);
    if (size > size_t(INT32_MAX))
        return nullptr;
    const int fd = memfd_create("kt-shm", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto b = std::make_unique<Buffer>();
    b->Fd = fd;
    if (ftruncate(fd, off_t(size)) != 0)
        return nullptr;
    b->Width = width;
    b->Height = height;
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, int32_t(size));
    b->Proxy = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    static const wl_buffer_listener listener = {Released};
    wl_buffer_add_listener(b->Proxy, &listener, b.get());
    // A new buffer has seen nothing: all of it is to be drawn.
    b->Missed.push_back({0, 0, width, height});
    return b;
}

bool WlBuffers::WriteRect(Buffer& b, const PixelView& pixels, const PlatformRect& r) {
    const int x0 = std::clamp(r.X, 0, b.Width), x1 = std::clamp(r.X + r.W, 0, b.Width);
    const int y0 = std::clamp(r.Y, 0, b.Height), y1 = std::clamp(r.Y + r.H, 0, b.Height);
    if (x0 >= x1 || y0 >= y1)
        return true;
    const size_t stride = size_t(b.Width) * 4;
    if (x1 - x0 < b.Width) {
        // Parts of rows: through a mapping, made now, whose pages come as rows reach them.
        if (!b.Map) {
            void* map = mmap(nullptr, stride * size_t(b.Height), PROT_READ | PROT_WRITE, MAP_SHARED,
                             b.Fd, 0);
            if (map == MAP_FAILED)
                return false;
            b.Map = static_cast<uint8_t*>(map);
        }
        for (int y = y0; y < y1; ++y)
            ConvertRow(pixels, y, x0, x1, b.Map + size_t(y) * stride + size_t(x0) * 4);
        return true;
    }
    // Whole rows are one run of the file: converted in bands and written, not mapped.
    const int band = std::max(1, int(kBandBytes / stride));
    for (int y = y0; y < y1; y += band) {
        const int rows = std::min(band, y1 - y);
        m_rows.resize(stride * size_t(rows));
        for (int i = 0; i < rows; ++i)
            ConvertRow(pixels, y + i, 0, b.Width, m_rows.data() + stride * size_t(i));
        if (!WriteAt(b.Fd, m_rows.data(), m_rows.size(), off_t(stride * size_t(y))))
            return false;
    }
    return true;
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
    for (const PlatformRect& r : todo)
        if (!WriteRect(*b, pixels, r)) {
            // Half written, it is not shown; all of it is drawn when it is used next.
            b->Missed.assign(1, {0, 0, b->Width, b->Height});
            if (m_pending == b) {
                m_pending = nullptr;
                m_damage.clear();
            }
            return false;
        }
    if (m_pending && m_pending != b) {
        // Drawn, never shown, and of another size: its damage is moot.
        m_damage.clear();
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
