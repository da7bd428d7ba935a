// Renders a reference scene through the display tree and the same primitives straight through
// QPainter, at two sizes, and counts the frames an idle stage draws in one second. Then the four
// painter modes at work, frame by frame, drawing only what changed against drawing every frame
// whole: the CPU of a frame (input, clock and drawing), the pixels it draws again, and the pixels
// that changed (those that differ from the frame before, and the rectangle around them); and one
// memcpy of a whole frame to set them against.
#include "RedrawScenes.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/Renderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace display;

namespace {

// One primitive of the scene, described once and built both ways.
struct Item {
    // The order of the first three matters: sceneItems casts i % 3 straight to a Kind, so 0, 1 and
    // 2 must stay the shapes drawn from paths.
    enum Kind { Circle, Rect, Curve, Picture, Text } kind;
    double x, y, size;
    std::uint32_t color;
};

// Everything follows from the index, so both renderers get the same 200 items on every run: 10
// texts, 20 pictures and 170 shapes. Item 61, for example, is a Rect (61 % 3 is 1) at 157, 433
// with size 47. Positions stay below 960 x 700 and sizes run from 20 to 59, in units of the 1024 x
// 768 scene.
std::vector<Item> sceneItems() {
    std::vector<Item> items;
    std::uint32_t palette[] = {0xFF5865, 0x9DD4A5, 0xF97F53, 0xBCBD72, 0x534741, 0x3080FF};
    for (int i = 0; i < 200; ++i) {
        Item::Kind kind = i % 20 == 0 ? Item::Text : i % 10 == 5 ? Item::Picture : Item::Kind(i % 3);
        items.push_back(
            {kind, double((i * 97) % 960), double((i * 53) % 700), 20.0 + (i * 7) % 40, palette[i % 6]});
    }
    return items;
}

// Built on the first call and shared by the tree's Picture items and DirectScene's image, so both
// ways draw the same pixels. x * 4 reaches at most 252, so no channel spills into its neighbour.
std::shared_ptr<BitmapData> picture() {
    static auto data = [] {
        auto d = std::make_shared<BitmapData>(64, 64, true, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                d->setPixel32(x, y, 0xFF000000 | (x * 4 << 16) | (y * 4 << 8) | 0x80);
        return d;
    }();
    return data;
}

// Runs out to 2 * size along a curve above the axis and back along one below it, which closes the
// outline. The points must stay equal to those of the Curve branch in build, or the two renderers
// fill different areas.
QPainterPath curvePath(const Item& it) {
    QPainterPath p;
    p.moveTo(0, 0);
    p.quadTo(it.size, -it.size, 2 * it.size, 0);
    p.quadTo(it.size, it.size, 0, 0);
    return p;
}

// Shapes are drawn around or from the origin and then moved by setPosition. Geometry, font size
// and wording are repeated in DirectScene, so a change here needs the same change there for the
// ratio of the two to mean anything.
std::shared_ptr<DisplayObject> build(const Item& it) {
    std::shared_ptr<DisplayObject> o;
    if (it.kind == Item::Picture) {
        o = std::make_shared<Bitmap>(picture());
    } else if (it.kind == Item::Text) {
        auto t = std::make_shared<TextField>();
        TextFormat f;
        f.size = 18;
        f.color = it.color;
        t->setDefaultTextFormat(f);
        t->setBox(200, 30);
        t->setText("Cuadro guardado correctamente");
        o = t;
    } else {
        auto s = std::make_shared<Shape>();
        auto& g = s->graphics();
        g.beginFill(it.color);
        if (it.kind == Item::Circle) g.drawCircle(0, 0, it.size / 2);
        if (it.kind == Item::Rect) g.drawRect(0, 0, it.size, it.size * 0.7);
        if (it.kind == Item::Curve) {
            g.moveTo(0, 0);
            g.curveTo(it.size, -it.size, 2 * it.size, 0);
            g.curveTo(it.size, it.size, 0, 0);
        }
        g.endFill();
        o = s;
    }
    o->setPosition(it.x, it.y);
    return o;
}

struct TreeScene {
    std::unique_ptr<Stage> stage;
    explicit TreeScene(double scale) {
        stage = std::make_unique<Stage>(int(1024 * scale), int(768 * scale));
        auto root = std::make_shared<Sprite>();
        root->setScale(scale);
        auto items = sceneItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto o = build(items[i]);
            // Items 30, 61, 90 and 120 get the costlier features. DirectScene::render tests the
            // same indices, and its layer code relies on 61 and 90 being shapes with a path, so
            // changing the mix in sceneItems can break the match.
            if (i == 30) o->setColorTransform(ColorTransform::tint(0x00AA00));
            if (i == 61) o->setFilters({BlurFilter{6, 6, 3}});
            if (i == 90) o->setBlendMode(BlendMode::Multiply);
            if (i == 120) {
                auto clip = std::make_shared<MovieClip>();
                // The text becomes the content of a clip with a single frame. Its position, 120,
                // 60, passes to the clip and its own goes to 0, 0; keeping both would add the
                // offset twice and draw it at 240, 120.
                clip->setFrames({{{o}, "rest", {}}});
                clip->setPosition(o->x(), o->y());
                o->setPosition(0, 0);
                clip->setColorTransform(ColorTransform::tint(0x2040FF));
                o = clip;
            }
            root->addChild(o);
        }
        stage->addChild(root);
    }
};

// The same scene with QPainter alone: paths, images and text layouts made once, as any careful
// hand-written renderer would.
struct DirectScene {
    double scale;
    // Declared ahead of the constructor body, which walks it to fill paths and texts.
    std::vector<Item> items = sceneItems();
    std::vector<QPainterPath> paths;
    std::vector<std::unique_ptr<QTextLayout>> texts;
    QImage image = picture()->image();
    explicit DirectScene(double s) : scale(s) {
        for (auto& it : items) {
            QPainterPath p;
            if (it.kind == Item::Circle) p.addEllipse(QPointF(0, 0), it.size / 2, it.size / 2);
            if (it.kind == Item::Rect) p.addRect(0, 0, it.size, it.size * 0.7);
            if (it.kind == Item::Curve) p = curvePath(it);
            // Each item adds one entry to paths and one to texts, an empty path or a null layout
            // where it has none. That keeps the three vectors in step, so index i means the same
            // item in all of them.
            paths.push_back(p);
            std::unique_ptr<QTextLayout> layout;
            if (it.kind == Item::Text) {
                QFont font(QString::fromStdString(defaultFontFamily()));
                font.setPixelSize(18);
                layout = std::make_unique<QTextLayout>("Cuadro guardado correctamente", font);
                layout->beginLayout();
                QTextLine line = layout->createLine();
                // Matches the tree's text box of 200 units: 2 units of inset on the left and 2 on
                // the right leave 196 for the line.
                line.setLineWidth(196);
                line.setPosition(QPointF(2, 2));
                layout->endLayout();
            }
            texts.push_back(std::move(layout));
        }
    }
    // Draws at the origin and leaves placement to the painter's transform, so it serves both the
    // target and a layer. The colour is passed in because render replaces it for the tinted items.
    void paintItem(QPainter& p, std::size_t i, std::uint32_t color) {
        const Item& it = items[i];
        if (it.kind == Item::Picture)
            p.drawImage(0, 0, image);
        else if (it.kind == Item::Text) {
            p.setPen(QColor::fromRgb(color));
            texts[i]->draw(&p, QPointF(0, 0));
        } else
            p.fillPath(paths[i], QColor::fromRgb(color));
    }
    void render(QImage& target) {
        target.fill(QColor::fromRgb(0xFFFFFF));
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            // Qt applies the left factor first, so the position is scaled along with the shape. At
            // scale 2, item 61 at 157, 433 lands at 314, 866.
            QTransform t = QTransform::fromTranslate(it.x, it.y) * QTransform::fromScale(scale, scale);
            if (i == 61 || i == 90) {
                // The blurred and the multiplied item go through a layer of their own, as any
                // renderer must draw them.
                double margin = i == 61 ? filterMargin(BlurFilter{6, 6, 3}) + 1 : 1;
                // The layer covers only the item's bounds in target pixels, plus room for the blur
                // and for antialiased edges. Item 90 at scale 1 is a circle with bounds of 50 x 50
                // at 65, 545; a margin of 1 makes that 52 x 52 at 64, 544. A text or picture would
                // give an empty path here, and so no usable bounds.
                QRect r = t.mapRect(paths[i].boundingRect())
                              .adjusted(-margin, -margin, margin, margin)
                              .toAlignedRect();
                QImage layer(r.size(), QImage::Format_ARGB32_Premultiplied);
                layer.fill(Qt::transparent);
                QPainter lp(&layer);
                lp.setRenderHint(QPainter::Antialiasing);
                // Shifts the target's coordinates so that the corner of r falls on the layer's
                // pixel 0, 0.
                lp.setWorldTransform(t * QTransform::fromTranslate(-r.x(), -r.y()));
                paintItem(lp, i, it.color);
                // The painter has to let go of the layer before the filter changes its pixels.
                lp.end();
                if (i == 61) applyFilterToImage(layer, BlurFilter{6, 6, 3});
                // r is already in target pixels; with the last item's transform still set, the
                // layer would be moved and scaled a second time.
                p.resetTransform();
                p.setCompositionMode(i == 90 ? QPainter::CompositionMode_Multiply
                                             : QPainter::CompositionMode_SourceOver);
                p.drawImage(r.topLeft(), layer);
                // The painter is shared by the whole loop, so without this the items after 90
                // would be multiplied too. The transform needs no such care, since the ordinary
                // path sets it anew for its item.
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                continue;
            }
            p.setWorldTransform(t);
            // A tinted shape or text of one flat colour is simply drawn in the tint's colour, with
            // no pass over its pixels.
            std::uint32_t color = i == 30 ? 0x00AA00 : i == 120 ? 0x2040FF : it.color;
            if ((i == 30 || i == 120) && it.kind == Item::Picture) {
                QImage tinted = image.copy();
                applyColorTransformToImage(tinted, ColorTransform::tint(color));
                p.drawImage(0, 0, tinted);
            } else {
                paintItem(p, i, color);
            }
        }
    }
};

std::vector<double> treeTimes, directTimes;

// renderNow draws the entire scene on each iteration, although nothing in it changes, which sets
// it against DirectScene::render, where the whole target is filled and painted again. An argument
// of 2048 gives scale 2.
void BM_Tree(benchmark::State& state) {
    double scale = state.range(0) / 1024.0;
    TreeScene scene(scale);
    for (auto _ : state) {
        const QImage& img = scene.stage->renderNow();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_Direct(benchmark::State& state) {
    double scale = state.range(0) / 1024.0;
    DirectScene scene(scale);
    QImage target(int(1024 * scale), int(768 * scale), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        scene.render(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// With only aggregates reported, MedianReporter receives the median of five repetitions under this
// name; main divides it by the one of BM_Direct.
BENCHMARK(BM_Tree)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Direct)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The pixels of `now` that differ from `before`, and the rectangle around them.
std::pair<std::int64_t, std::int64_t> changedPixels(const QImage& before, const QImage& now) {
    // Both images must have the same size and 32 bits a pixel. If only the pixels at 10, 20 and
    // 13, 25 differ, the result is 2 changed pixels and a box of 4 x 6, or 24. Equal images give 0
    // and 0, because a null QRect has no width or height.
    std::int64_t count = 0;
    QRect around;
    for (int y = 0; y < now.height(); ++y) {
        auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        // Most rows of a small change are equal, and comparing a row at once spares the loop over
        // its pixels.
        if (std::memcmp(a, b, std::size_t(now.width()) * 4) == 0) continue;
        for (int x = 0; x < now.width(); ++x)
            if (a[x] != b[x]) {
                ++count;
                around |= QRect(x, y, 1, 1);
            }
    }
    return {count, std::int64_t(around.width()) * around.height()};
}

// range(0): the scene, range(1): the screen's width, range(2): 1 to draw every frame whole,
// range(3): the seconds the scene runs before the frames measured.
void BM_PainterFrame(benchmark::State& state) {
    const auto kind = bench::PainterScene(state.range(0));
    const bool whole = state.range(2) == 1;
    auto scene = bench::startScene(kind, int(state.range(1)));
    auto& stage = *scene->app.stage;
    // The scenes run at 40 frames a second, so 9 seconds make 360 warm-up frames and the first
    // frame measured is number 360.
    const int warmFrames = int(state.range(3)) * 40;
    for (int i = 0; i < warmFrames; ++i) {
        scene->frame(i);
        stage.render();
    }
    std::int64_t redrawn = 0, changed = 0, changedBox = 0, rects = 0;
    // A deep copy on purpose. A plain assignment would share the pixels, and drawing into a shared
    // QImage first copies it, which would add a whole frame's copy to the timed part.
    QImage previous = stage.keptFrame().copy();
    int i = warmFrames;
    for (auto _ : state) {
        // Goes on from the warm-up's numbering, so the input of the scene continues without a
        // jump.
        scene->frame(i++);
        // Whole frames count the full stage as redrawn and skip the comparison; the changed counts
        // stay at zero and are left out of the counters below.
        if (whole) {
            benchmark::DoNotOptimize(stage.renderNow().constBits());
            redrawn += std::int64_t(stage.stageWidth()) * stage.stageHeight();
            continue;
        }
        benchmark::DoNotOptimize(stage.render().constBits());
        // Comparing and copying whole frames can cost more than the drawing under test, so it is
        // kept out of the time.
        state.PauseTiming();
        for (const QRect& r : stage.redrawnRects()) redrawn += std::int64_t(r.width()) * r.height();
        rects += std::int64_t(stage.redrawnRects().size());
        const auto [count, box] = changedPixels(previous, stage.keptFrame());
        changed += count;
        changedBox += box;
        previous = stage.keptFrame().copy();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(bench::nameOf(kind)) + (whole ? ", whole frames" : ", what changed") +
                   (warmFrames ? ", from second " + std::to_string(state.range(3)) : ""));
    // The sums run over all the frames measured; kAvgIterations divides them by the iterations,
    // which makes each counter a figure per frame.
    state.counters["redrawnPx"] = benchmark::Counter(double(redrawn), benchmark::Counter::kAvgIterations);
    if (!whole) {
        state.counters["changedPx"] = benchmark::Counter(double(changed), benchmark::Counter::kAvgIterations);
        state.counters["changedBoxPx"] =
            benchmark::Counter(double(changedBox), benchmark::Counter::kAvgIterations);
        state.counters["rects"] = benchmark::Counter(double(rects), benchmark::Counter::kAvgIterations);
    }
}

// Makes 16 runs, from four scenes, two widths and two ways of drawing. The order of the arguments
// becomes part of the run's name, which main spells out to find its results.
void painterFrames(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 4; ++kind)
        for (int width : {1024, 2048})
            for (int whole : {0, 1}) b->Args({kind, width, whole, 0});
}
BENCHMARK(BM_PainterFrame)->Apply(painterFrames)->Iterations(160)->Unit(benchmark::kMillisecond);

// A Splatter finger held still: the second second and the tenth, a second of frames each. A
// splash that costs what it adds costs the same in both.
void heldFinger(benchmark::internal::Benchmark* b) {
    // One second of warm-up leads to frames 40 to 79, the second second, and nine lead to frames
    // 360 to 399, the tenth, given the 40 iterations set below.
    for (int width : {1024, 2048})
        for (int second : {1, 9}) b->Args({int(bench::PainterScene::SplatterHold), width, 0, second});
}
BENCHMARK(BM_PainterFrame)->Apply(heldFinger)->Iterations(40)->Unit(benchmark::kMillisecond);

// One copy of a whole frame of the screen's size.
void BM_FrameCopy(benchmark::State& state) {
    // Width times height, at three quarters of the width, times 4 bytes a pixel: 2048 gives 2048 x
    // 1536 x 4, or 12,582,912 bytes.
    const std::size_t bytes = std::size_t(state.range(0)) * std::size_t(state.range(0)) * 3 / 4 * 4;
    // Filling both buffers writes to their pages beforehand, so the first copy does not pay for
    // mapping them in.
    std::vector<char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

// Collects the medians for the closing lines.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    double tree2048 = 0, direct2048 = 0, copy2048 = 0;
    // Keyed by the full run name, arguments and iteration count included, as main builds it. The
    // times are in the unit of the run, so the ratios hold only while the benchmarks compared
    // share a unit, here milliseconds.
    std::map<std::string, double> cpu;                // CPU ms per frame of each painter frame run
    std::map<std::string, double> redrawnPerChanged;  // of each painter frame run that counts both
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            // One run, or the median of repeated ones.
            const std::string run = r.run_name.str();
            // A run without repetitions has an empty aggregate name. Frame copies and painter
            // frames arrive that way; if they are given repetitions, the median arrives after the
            // single runs and replaces their value.
            if (r.aggregate_name.empty() || r.aggregate_name == "median") {
                if (run.find("BM_FrameCopy/2048") == 0) copy2048 = r.GetAdjustedCPUTime();
                if (run.find("BM_PainterFrame/") == 0) {
                    cpu[run] = r.GetAdjustedCPUTime();
                    const auto redrawn = r.counters.find("redrawnPx"), changed = r.counters.find("changedPx");
                    // Runs that draw whole frames have no changedPx, and a scene in which nothing
                    // changed would divide by zero; neither gets an entry.
                    if (redrawn != r.counters.end() && changed != r.counters.end() &&
                        changed->second.value > 0)
                        redrawnPerChanged[run] = redrawn->second.value / changed->second.value;
                }
            }
            // Tree and direct times are taken from medians alone, so a single repetition cannot
            // stand in for one.
            if (r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            if (name.find("BM_Tree/2048") == 0) tree2048 = r.GetAdjustedRealTime();
            if (name.find("BM_Direct/2048") == 0) direct2048 = r.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is made, so this must come first. The
    // application in turn must exist before any scene lays out text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Glyph and font caches fill on the first text drawn: fill them before anything is timed.
    TreeScene(1).stage->renderNow();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The first render draws the scene and is left out of the count, which starts after it. Forty
    // steps are one second at 40 frames a second, and a step is drawn only if the stage asks for
    // it, so a scene at rest should print 0.
    TreeScene idle(1);
    idle.stage->render();
    auto before = idle.stage->framesDrawn();
    for (int frame = 0; frame < 40; ++frame) {
        idle.stage->advanceFrame();
        if (idle.stage->needsRender()) idle.stage->render();
    }
    std::printf("tree/direct at 2048x1536: %.2f\n",
                reporter.direct2048 > 0 ? reporter.tree2048 / reporter.direct2048 : 0.0);
    std::printf("idle frames per second: %llu\n",
                static_cast<unsigned long long>(idle.stage->framesDrawn() - before));
    // Must match the name the library builds: scene 0, width 2048, only what changed, no warm-up,
    // 160 iterations. Changing the arguments or the iteration count without this string makes the
    // line below disappear.
    const std::string drag = "BM_PainterFrame/0/2048/0/0/iterations:160";
    if (reporter.copy2048 > 0 && reporter.cpu.count(drag))
        std::printf("nose drag frame at 2048x1536 / one frame memcpy: %.2f\n",
                    reporter.cpu[drag] / reporter.copy2048);
    for (int kind = 0; kind < 4; ++kind)
        for (int width : {1024, 2048}) {
            const std::string run = "BM_PainterFrame/" + std::to_string(kind) + "/" + std::to_string(width) +
                                    "/0/0/iterations:160";
            // A run filtered out on the command line, or one without changed pixels, has no entry
            // and prints no line.
            if (!reporter.redrawnPerChanged.count(run)) continue;
            std::printf("%s at %d: %.1f x the changed pixels redrawn",
                        bench::nameOf(bench::PainterScene(kind)), width, reporter.redrawnPerChanged[run]);
            if (width == 2048 && reporter.copy2048 > 0)
                std::printf(", a frame %.2f of one frame memcpy", reporter.cpu[run] / reporter.copy2048);
            std::printf("\n");
        }
    for (int width : {1024, 2048}) {
        // The 4 must equal int(bench::PainterScene::SplatterHold), which heldFinger passes as its
        // first argument.
        const std::string held = "BM_PainterFrame/4/" + std::to_string(width) + "/0/";
        // operator[] yields 0 for a run that did not take place, and the test on second then
        // avoids dividing by it. Times of 2.0 and 2.1 ms would print as 1.05 x the 2nd.
        const double second = reporter.cpu[held + "1/iterations:40"],
                     tenth = reporter.cpu[held + "9/iterations:40"];
        if (second > 0)
            std::printf("held splatter finger at %d: %.3f ms a frame in the 10th second, %.2f x the 2nd\n",
                        width, tenth, tenth / second);
    }
    return 0;
}
