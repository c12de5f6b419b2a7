// Our widgets in Qt against Qt's own dial, in the same run (QT_QPA_PLATFORM=offscreen):
//   Repaint   one switch stepped and repainted, against a QDial stepped and repainted;
//             RepaintOnly: Qt painting the picture already made; BlankQWidget: Qt's own floor
//   Click     a press and release to the repainted frame, against a QDial's
//   Window    a window with our panel of eight and one switch made, shown and painted, against
//             the same window with nine QDials; "rss_per_window" is the memory each window
//             made and kept adds
#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDial>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <cstdio>
#include <memory>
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

template <class W> std::unique_ptr<W> Shown(int w, int h) {
    auto widget = std::make_unique<W>();
    widget->resize(w, h);
    widget->show();
    QApplication::processEvents();
    return widget;
}

void Click(QWidget* widget, Qt::MouseButton button) {
    const QPointF at = QRectF(widget->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, {});
        QApplication::sendEvent(widget, &event);
    }
    widget->repaint();
}

void BM_Repaint_KtRotarySwitch(benchmark::State& state) {
    auto sw = Shown<KtRotarySwitch>(40, 70);
    int i = 0;
    for (auto _ : state) {
        sw->setPosition(++i % 10);
        sw->repaint();
    }
}
BENCHMARK(BM_Repaint_KtRotarySwitch);

// Qt's side alone: the picture already made, painted again.
void BM_RepaintOnly_KtRotarySwitch(benchmark::State& state) {
    auto sw = Shown<KtRotarySwitch>(40, 70);
    for (auto _ : state)
        sw->repaint();
}
BENCHMARK(BM_RepaintOnly_KtRotarySwitch);

// The floor: Qt repainting an opaque widget that paints nothing.
class Blank : public QWidget {
public:
    Blank() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

void BM_Repaint_BlankQWidget(benchmark::State& state) {
    auto blank = Shown<Blank>(40, 70);
    for (auto _ : state)
        blank->repaint();
}
BENCHMARK(BM_Repaint_BlankQWidget);

void BM_Repaint_QDial(benchmark::State& state) {
    auto dial = Shown<QDial>(40, 70);
    dial->setRange(0, 9);
    dial->setNotchesVisible(true);
    int i = 0;
    for (auto _ : state) {
        dial->setValue(++i % 10);
        dial->repaint();
    }
}
BENCHMARK(BM_Repaint_QDial);

void BM_Click_KtRotarySwitch(benchmark::State& state) {
    auto sw = Shown<KtRotarySwitch>(40, 70);
    bool up = true;
    for (auto _ : state) {
        Click(sw.get(), up ? Qt::LeftButton : Qt::RightButton);
        up = !up;
    }
}
BENCHMARK(BM_Click_KtRotarySwitch);

void BM_Click_QDial(benchmark::State& state) {
    auto dial = Shown<QDial>(40, 70);
    dial->setRange(0, 9);
    dial->setNotchesVisible(true);
    for (auto _ : state)
        Click(dial.get(), Qt::LeftButton);
}
BENCHMARK(BM_Click_QDial);

// The window of the demo's kind: ours, or nine dials where our panel and switch stand.
std::unique_ptr<QWidget> MakeWindow(bool ours) {
    auto window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window.get());
    if (ours) {
        auto* sw = new KtRotarySwitch;
        sw->setMinimumSize(40, 70);
        sw->setPosition(4);
        row->addWidget(sw);
        auto* panel = new KtRotarySwitchPanel;
        panel->setNumSwitches(8);
        panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel->setSetting("104A022F");
        row->addWidget(panel);
    } else {
        for (int i = 0; i < 9; ++i) {
            auto* dial = new QDial;
            dial->setRange(0, i == 0 ? 9 : 15);
            dial->setNotchesVisible(true);
            dial->setMinimumSize(30, 50);
            row->addWidget(dial);
        }
    }
    window->show();
    window->repaint();
    return window;
}

void Window(benchmark::State& state, bool ours) {
    std::vector<std::unique_ptr<QWidget>> kept;
    for (auto _ : state)
        MakeWindow(ours);
    // Memory: windows made and kept.
    constexpr int n = 20;
    const long before = RssBytes();
    for (int i = 0; i < n; ++i)
        kept.push_back(MakeWindow(ours));
    state.counters["rss_per_window"] = double(RssBytes() - before) / n;
}

void BM_Window_OurPanelAndSwitch(benchmark::State& state) {
    Window(state, true);
}
BENCHMARK(BM_Window_OurPanelAndSwitch)->Unit(benchmark::kMicrosecond);

void BM_Window_NineQDials(benchmark::State& state) {
    Window(state, false);
}
BENCHMARK(BM_Window_NineQDials)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
