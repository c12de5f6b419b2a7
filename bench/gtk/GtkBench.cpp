// Our widgets in GTK 4 against GTK's own GtkScale, in the same run, on X11 (under a private
// display: scripts/under-display.sh build/bin/kt_gtk_bench):
//   Repaint   one switch stepped and snapshot into render nodes drawn by the window's renderer,
//             against a GtkScale stepped and drawn the same way; Blank: the floor of a
//             drawing area with nothing to draw
//   Window    a window with our panel of eight and one switch made, shown and drawn, against
//             the same window with nine GtkScales; "rss_per_window" is the memory each window
//             made and kept adds
#include "kt/gtk/kt-rotary-switch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

long RssBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4096;
}

void Settle(GtkWidget* widget) {
    for (int i = 0; i < 1000 && (!gtk_widget_get_mapped(widget) || !gtk_widget_get_width(widget));
         ++i)
        g_main_context_iteration(nullptr, FALSE);
    while (g_main_context_iteration(nullptr, FALSE))
        ;
}

GtkWidget* InWindow(GtkWidget* child, int w, int h) {
    gtk_widget_set_size_request(child, w, h);
    GtkWidget* window = gtk_window_new();
    gtk_window_set_child(GTK_WINDOW(window), child);
    gtk_window_present(GTK_WINDOW(window));
    Settle(child);
    return window;
}

// The widget drawn as GTK would draw it in a frame: snapshot, then its window's renderer.
void Draw(GtkWidget* widget) {
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    const int w = gtk_widget_get_width(widget), h = gtk_widget_get_height(widget);
    gdk_paintable_snapshot(paintable, snapshot, w, h);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, float(w), float(h));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
    benchmark::DoNotOptimize(texture);
    g_object_unref(texture);
    gsk_render_node_unref(node);
    g_object_unref(paintable);
}

void BM_Repaint_KtRotarySwitch(benchmark::State& state) {
    GtkWidget* sw = kt_rotary_switch_new();
    GtkWidget* window = InWindow(sw, 40, 70);
    int i = 0;
    for (auto _ : state) {
        kt_rotary_switch_set_position(KT_ROTARY_SWITCH(sw), ++i % 10);
        Draw(sw);
    }
    gtk_window_destroy(GTK_WINDOW(window));
}
BENCHMARK(BM_Repaint_KtRotarySwitch);

// The floor: a drawing area with nothing to draw, snapshot and rendered the same way.
void BM_Repaint_Blank(benchmark::State& state) {
    GtkWidget* area = gtk_drawing_area_new();
    GtkWidget* window = InWindow(area, 40, 70);
    for (auto _ : state) {
        gtk_widget_queue_draw(area);
        Draw(area);
    }
    gtk_window_destroy(GTK_WINDOW(window));
}
BENCHMARK(BM_Repaint_Blank);

void BM_Repaint_GtkScale(benchmark::State& state) {
    GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_VERTICAL, 0, 9, 1);
    gtk_scale_set_draw_value(GTK_SCALE(scale), TRUE);
    GtkWidget* window = InWindow(scale, 40, 70);
    int i = 0;
    for (auto _ : state) {
        gtk_range_set_value(GTK_RANGE(scale), ++i % 10);
        Draw(scale);
    }
    gtk_window_destroy(GTK_WINDOW(window));
}
BENCHMARK(BM_Repaint_GtkScale);

GtkWidget* MakeWindow(bool ours) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    if (ours) {
        GtkWidget* sw = kt_rotary_switch_new();
        gtk_widget_set_size_request(sw, 40, 70);
        kt_rotary_switch_set_position(KT_ROTARY_SWITCH(sw), 4);
        gtk_box_append(GTK_BOX(row), sw);
        GtkWidget* panel = kt_rotary_switch_panel_new();
        g_object_set(panel, "num-switches", 8, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, "setting",
                     "104A022F", nullptr);
        gtk_box_append(GTK_BOX(row), panel);
    } else {
        for (int i = 0; i < 9; ++i) {
            GtkWidget* scale =
                gtk_scale_new_with_range(GTK_ORIENTATION_VERTICAL, 0, i == 0 ? 9 : 15, 1);
            gtk_widget_set_size_request(scale, 30, 50);
            gtk_box_append(GTK_BOX(row), scale);
        }
    }
    GtkWidget* window = gtk_window_new();
    gtk_window_set_child(GTK_WINDOW(window), row);
    gtk_window_present(GTK_WINDOW(window));
    Settle(row);
    Draw(row);
    return window;
}

void Window(benchmark::State& state, bool ours) {
    for (auto _ : state)
        gtk_window_destroy(GTK_WINDOW(MakeWindow(ours)));
    constexpr int n = 20;
    std::vector<GtkWidget*> kept;
    const long before = RssBytes();
    for (int i = 0; i < n; ++i)
        kept.push_back(MakeWindow(ours));
    state.counters["rss_per_window"] = double(RssBytes() - before) / n;
    for (GtkWidget* w : kept)
        gtk_window_destroy(GTK_WINDOW(w));
}

void BM_Window_OurPanelAndSwitch(benchmark::State& state) {
    Window(state, true);
}
BENCHMARK(BM_Window_OurPanelAndSwitch)->Unit(benchmark::kMicrosecond);

void BM_Window_NineGtkScales(benchmark::State& state) {
    Window(state, false);
}
BENCHMARK(BM_Window_NineGtkScales)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    gtk_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
