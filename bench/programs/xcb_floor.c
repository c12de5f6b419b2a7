/* The floor for a start-up: a window of the demo's size with one image put, on plain XCB.
 * Prints the trace line that measure.sh reads (KT_TRACE_T0 from traced-launch), then idles. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xcb/xcb.h>

int main(void) {
    enum { W = 406, H = 225 };
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t w = xcb_generate_id(c);
    uint32_t values[] = {XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, W, H, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 5,
                        "floor");
    xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, w, 0, NULL);
    xcb_map_window(c, w);
    xcb_flush(c);
    static uint32_t pixels[W * H];
    for (int i = 0; i < W * H; ++i)
        pixels[i] = 0xF0F0F0;
    xcb_generic_event_t* e;
    while ((e = xcb_wait_for_event(c)) && (e->response_type & 0x7f) != XCB_EXPOSE)
        free(e);
    free(e);
    /* Rows of 406 pixels: 58 of them fit a request of the default maximum length. */
    for (int y = 0; y < H; y += 50) {
        int rows = H - y < 50 ? H - y : 50;
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, gc, W, rows, 0, y, 0, s->root_depth,
                      W * rows * 4, (const uint8_t*)(pixels + y * W));
    }
    /* On screen once the server has answered a request sent after it. */
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* t0 = getenv("KT_TRACE_T0");
    double ms = ((double)now.tv_sec * 1e9 + now.tv_nsec - (t0 ? atof(t0) : 0)) / 1e6;
    fprintf(stderr, "kt-trace: present 1 at %.2f ms after start: %dx%d+0+0\n", ms, W, H);
    while ((e = xcb_wait_for_event(c)))
        free(e);
    xcb_disconnect(c);
    return 0;
}
