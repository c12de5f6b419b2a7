/*
 * Loads cursor images into shared-memory buffers and puts them on one surface that serves as the
 * pointer's image. Show asks Get for the shape, which loads it at its first use and keeps the
 * result, found or not, until the destructor. The image is loaded at a whole multiple of the
 * cursor size, and the surface's buffer scale brings it back to logical size.
 */
#include "kt/platform/wayland/WlCursors.h"

#include "kt/platform/wayland/XcursorFile.h"

#include "kt/platform/wayland/WlClient.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace kt {

namespace {

// The names themes give the shapes (those of X11's cursor font, which every theme has).
const char* ShapeName(CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow:
        return "left_ptr";
    case CursorShape::IBeam:
        return "xterm";
    case CursorShape::Cross:
        return "crosshair";
    case CursorShape::Hand:
        return "hand2";
    case CursorShape::Wait:
        return "watch";
    case CursorShape::No:
        return "crossed_circle";
    case CursorShape::SizeAll:
        return "fleur";
    }
    return "left_ptr";
}

// Text that is no number reads as 0 and gets the default, as does a size above 256: "48" gives 48,
// "300" gives 24.
int CursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int n = size ? std::atoi(size) : 0;
    return n > 0 && n <= 256 ? n : 24;
}

// Returns nullptr when the memory cannot be had; Show then treats the shape as missing.
wl_buffer* MakeBuffer(wl_shm* shm, const XcursorImage& image) {
    const int stride = image.Width * 4;
    const size_t size = size_t(stride) * size_t(image.Height);
    const int fd = memfd_create("kt-cursor", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void* data = ftruncate(fd, off_t(size)) == 0
                     ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::memcpy(data, image.Pixels.data(), size);
    munmap(data, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, image.Width, image.Height, stride,
                                                  WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
    // queued the request, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

} // namespace

// Rounded up: a scale of 1.25 becomes 2, so the default size 24 asks for 48-pixel images.
WlCursors::WlCursors(wl_compositor* compositor, wl_shm* shm, double scale)
    : m_compositor(compositor), m_shm(shm), m_scale(std::max(1, int(std::ceil(scale)))) {}

WlCursors::~WlCursors() {
    for (Image& i : m_images)
        if (i.Buffer)
            wl_buffer_destroy(i.Buffer);
    if (m_surface)
        wl_surface_destroy(m_surface);
}

const WlCursors::Image& WlCursors::Get(CursorShape shape) {
    Image& image = m_images[size_t(shape)];
    if (image.Tried)
        return image;
    // Set before loading, so a shape that fails is not searched for again at each Show.
    image.Tried = true;
    const char* theme = std::getenv("XCURSOR_THEME");
    if (auto read = LoadThemeCursor(theme ? theme : "", ShapeName(shape), CursorSize() * m_scale)) {
        image.Buffer = MakeBuffer(m_shm, *read);
        image.Width = read->Width;
        image.Height = read->Height;
        image.HotX = read->HotX;
        image.HotY = read->HotY;
    }
    return image;
}

void WlCursors::Show(wl_pointer* pointer, uint32_t serial, CursorShape shape) {
    const Image* image = &Get(shape);
    if (!image->Buffer && shape != CursorShape::Arrow)
        image = &Get(CursorShape::Arrow);
    if (!image->Buffer)
        return;
    if (!m_surface)
        m_surface = wl_compositor_create_surface(m_compositor);
    wl_surface_set_buffer_scale(m_surface, m_scale);
    wl_surface_attach(m_surface, image->Buffer, 0, 0);
    wl_surface_damage(m_surface, 0, 0, image->Width, image->Height);
    wl_surface_commit(m_surface);
    // The hotspot is in surface coordinates, not image pixels: 10 at scale 2 becomes 5.
    wl_pointer_set_cursor(pointer, serial, m_surface, image->HotX / m_scale, image->HotY / m_scale);
}

} // namespace kt
