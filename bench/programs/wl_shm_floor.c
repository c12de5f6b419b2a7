/* The floor for a start-up on Wayland: an xdg toplevel of the demo's size with one wl_shm
 * buffer committed, on plain libwayland-client. Prints the trace line that measure.sh reads
 * (KT_TRACE_T0 from traced-launch) once the buffer is committed, then idles. */
#define _GNU_SOURCE /* memfd_create */
#include "xdg-shell-client.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

/* Puts up one toplevel window over Wayland and reports when its first buffer has been sent. The
   listener callbacks fill the static variables, and they run only while main dispatches events, so
   main binds the globals, then waits for the first configure, and only then draws and commits.
   Afterwards it keeps dispatching until the window is closed or the connection fails. */
enum { W = 406, H = 225 };

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* base;
static int configured;

static void ping(void* data, struct xdg_wm_base* b, uint32_t serial) {
    (void)data;
    xdg_wm_base_pong(b, serial);
}
static const struct xdg_wm_base_listener base_listener = {ping};

static void global(void* data, struct wl_registry* r, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    /* Globals are announced one by one in no fixed order, so each is matched by name. Version 4 of
       the compositor is the lowest whose surfaces have the damage_buffer request used in main. */
    if (!strcmp(interface, wl_compositor_interface.name))
        compositor = wl_registry_bind(r, name, &wl_compositor_interface, 4);
    else if (!strcmp(interface, wl_shm_interface.name))
        shm = wl_registry_bind(r, name, &wl_shm_interface, 1);
    else if (!strcmp(interface, xdg_wm_base_interface.name)) {
        base = wl_registry_bind(r, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(base, &base_listener, NULL);
    }
}
static void global_remove(void* data, struct wl_registry* r, uint32_t name) {
    (void)data;
    (void)r;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void surface_configure(void* data, struct xdg_surface* s, uint32_t serial) {
    (void)data;
    /* The configure has to be acknowledged before a buffer is committed; xdg-shell makes the
       opposite order a protocol error. */
    xdg_surface_ack_configure(s, serial);
    configured = 1;
}
static const struct xdg_surface_listener surface_listener = {surface_configure};

static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h,
                               struct wl_array* states) {
    (void)data;
    (void)t;
    (void)w;
    (void)h;
    (void)states;
}
static void toplevel_close(void* data, struct xdg_toplevel* t) {
    (void)data;
    (void)t;
    exit(0);
}
/* The two NULL slots belong to events added after version 1 of xdg_wm_base, the version bound
   above, so they are not sent. */
static const struct xdg_toplevel_listener toplevel_listener = {toplevel_configure, toplevel_close,
                                                               NULL, NULL};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display)
        return 1;
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Returns once the server has handled the registry request, so the globals it announced have
       been through the callback by the check below. */
    wl_display_roundtrip(display);
    if (!compositor || !shm || !base)
        return 1;
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xs = xdg_wm_base_get_xdg_surface(base, surface);
    xdg_surface_add_listener(xs, &surface_listener, NULL);
    struct xdg_toplevel* top = xdg_surface_get_toplevel(xs);
    xdg_toplevel_add_listener(top, &toplevel_listener, NULL);
    xdg_toplevel_set_title(top, "floor");
    /* A commit with no buffer attached asks for the first configure; without it the loop below
       would keep waiting. */
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    /* Four bytes a pixel: 406 * 4 = 1624 bytes a row, and 1624 * 225 = 365400 bytes in all. */
    const int stride = W * 4, size = stride * H;
    int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return 1;
    uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return 1;
    for (int i = 0; i < W * H; ++i)
        pixels[i] = 0xFFF0F0F0;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, W, H, stride, WL_SHM_FORMAT_XRGB8888);
    /* The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
       queued the request, so both can go before the flush. */
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, W, H);
    wl_surface_commit(surface);
    wl_display_flush(display);
    /* Where the platform's trace counts a frame as presented: committed and sent. */
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* t0 = getenv("KT_TRACE_T0");
    /* Both times are nanoseconds: a start at 5000000000 and a present at 5012500000 give 12.50 ms.
       With the variable unset, the raw clock reading is printed. */
    double ms = ((double)now.tv_sec * 1e9 + now.tv_nsec - (t0 ? atof(t0) : 0)) / 1e6;
    fprintf(stderr, "kt-trace: present 1 at %.2f ms after start: %dx%d+0+0\n", ms, W, H);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
