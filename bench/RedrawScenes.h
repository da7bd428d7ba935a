/*
 * Sets up a full app and canvas for one scene, presses a finger on the canvas and leaves it down,
 * then lets the caller step time by hand. startScene does the set-up and stores in frameInput what
 * the finger does in later frames; RunningScene::frame replays that input, moves the clock and
 * runs the stage's frame. Points are given as fractions of the canvas, so the same scene works at
 * each screen width. The juggler, the random generator and the device set-up are shared by the
 * process, so starting a scene resets them for any scene still held.
 */
#pragma once

// The four painter modes at work on a canvas as their screens build it, one frame at a time: a
// Collage nose dragged over a built face, a Splatter stroke, a Poster stroke, a Bloom flower
// growing under a held finger, and a Splatter finger held still while its splash grows.
#include "BenchSupport.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/artists/BloomBackgroundLayer.h"
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/canvas/artists/CollageLayer.h"
#include "smudge/canvas/artists/PosterLayer.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/utils/ColorEffectUtil.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace bench {

enum class PainterScene { CollageDrag, SplatterStroke, PosterStroke, BloomGrowth, SplatterHold };

inline const char* nameOf(PainterScene scene) {
    switch (scene) {
        case PainterScene::CollageDrag:
            return "collage drag";
        case PainterScene::SplatterStroke:
            return "splatter stroke";
        case PainterScene::PosterStroke:
            return "poster stroke";
        case PainterScene::BloomGrowth:
            return "bloom growth";
        case PainterScene::SplatterHold:
            return "splatter held";
    }
    // The switch has no default, so a compiler can warn about a new scene without a name; a value
    // outside the enum gets the empty name.
    return "";
}

// Usable only once startScene has filled it: at() needs the canvas, and frame() needs a callable
// frameInput, since calling an empty std::function throws.
struct RunningScene {
    StartedApp app;
    std::shared_ptr<smudge::Canvas> canvas;
    std::function<void(int)> frameInput;  // what the finger and the clock do before frame i

    // A stage point of the canvas, `x` and `y` from 0 to 1.
    display::Point at(double x, double y) const {
        // Bounds are taken in stage coordinates, which pointer events use, so position and scaling
        // are already included.
        const display::Rect b = canvas->getBounds(app.stage.get());
        return {b.x + b.width * x, b.y + b.height * y};
    }
    // One frame of 25 ms: the input, the clock, the stage's frame.
    void frame(int i) {
        // The input comes first so that the clock step and the stage's frame of the same call
        // already see the finger's new place.
        frameInput(i);
        motion::Juggler::main().advance(25);
        app.stage->advanceFrame();
    }
};

// Needs startApp to have run, since it reads the toolbar height and scale factor set there. The
// ground is added before the drawing layer, and init() follows once both are in.
inline std::shared_ptr<smudge::Canvas> placeCanvas(StartedApp& app,
                                                   std::shared_ptr<smudge::ICanvasLayer> ground,
                                                   std::shared_ptr<smudge::ICanvasLayer> layer, bool scaled) {
    const auto layout = smudge::PainterLayout::measure();
    auto canvas = std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight);
    canvas->setPosition(layout.canvasLeft, kestrel::Device::toolbarHeight());
    // Never scales below 1: a factor of 0.5 gives 1, a factor of 2 gives 2.
    if (scaled) canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()));
    canvas->addLayer(std::move(ground)).addLayer(std::move(layer)).init();
    app.root->addChild(canvas);
    return canvas;
}

// A finger going round a loop on the canvas, `speed` design pixels a frame.
inline display::Point alongLoop(const RunningScene& s, int i, double speed) {
    // At speed 12, t grows by 0.04 a frame, so x comes round in about 157 frames. The factor 1.7
    // on y makes each round take a different path, within 0.2 to 0.8 of the canvas.
    const double t = i * speed / 300.0;
    return s.at(0.5 + 0.3 * std::cos(t), 0.5 + 0.3 * std::sin(1.7 * t));
}

inline std::unique_ptr<RunningScene> startScene(PainterScene kind, int width) {
    auto s = std::make_unique<RunningScene>();
    s->app = startApp(width, width * 3 / 4, storageDir(std::string("redraw-") + std::to_string(width)));
    motion::Juggler::main().reset();
    motion::Random::seed(1);
    auto& stage = *s->app.stage;
    // The frame inputs keep this plain pointer. It stays valid after the return because the scene
    // itself stays on the heap, but not once the caller destroys it.
    RunningScene* scene = s.get();
    if (kind == PainterScene::CollageDrag) {
        auto layer = std::make_shared<smudge::CollageLayer>();
        s->canvas = placeCanvas(s->app, std::make_shared<smudge::BackgroundLayer>(), layer, false);
        // Built after placeCanvas because at() reads the canvas bounds.
        const std::pair<const char*, display::Point> face[] = {{"CollageFaces_1", s->at(0.5, 0.5)},
                                                               {"CollageEyes_1", s->at(0.4, 0.4)},
                                                               {"CollageEyes_1", s->at(0.6, 0.4)},
                                                               {"CollageMouths_1", s->at(0.5, 0.7)}};
        for (const auto& [part, where] : face) {
            stage.pointerDown(where);
            auto clip = s->app.library->createClip(part);
            layer->setShape(clip);
            stage.pointerUp(where);
            // Compares pointers, not text, which is enough to recognise the first entry.
            if (part == face[0].first) {
                // Picked from its palette, a face grows to about the drawing's height.
                const display::Rect drawing = s->canvas->getBounds(s->canvas.get());
                // Multiplies the present scale by wanted over present height: at scale 1, a clip
                // 200 high in a drawing of 600 gets 480 / 200 = 2.4. The next line reads the width
                // after this, so it centres the grown face.
                clip->setScale(clip->scaleX() * drawing.height * 0.8 / clip->height());
                clip->setPosition(drawing.width / 2 - clip->width() / 2, drawing.height * 0.1);
            }
        }
        // This press has no release: the nose stays held, and the frames drag it along a figure of
        // eight, one round in about 126 frames.
        stage.pointerDown(s->at(0.3, 0.55));
        layer->setShape(s->app.library->createClip("CollageNoses_1"));
        s->frameInput = [scene](int i) {
            const double t = i * 0.05;
            scene->app.stage->pointerMove(scene->at(0.5 + 0.2 * std::cos(t), 0.55 + 0.1 * std::sin(2 * t)));
        };
    } else if (kind == PainterScene::SplatterStroke || kind == PainterScene::PosterStroke ||
               kind == PainterScene::SplatterHold) {
        std::shared_ptr<smudge::AbstractDrawingLayer> layer;
        if (kind != PainterScene::PosterStroke) {
            layer = std::make_shared<smudge::SplatterLayer>();
            s->canvas = placeCanvas(s->app, std::make_shared<smudge::BackgroundLayer>(0xEAE4D6), layer, true);
        } else {
            layer = std::make_shared<smudge::PosterLayer>();
            s->canvas = placeCanvas(s->app, std::make_shared<smudge::BackgroundLayer>(), layer, true);
            // The print is sized from the canvas's own bounds, so the canvas must be placed first.
            const auto& b = s->canvas->defaultBounds();
            auto print =
                std::make_shared<display::BitmapData>(int(b.width), int(b.height), false, 0xFFB0B0B0);
            layer->setBackgroundBitmapData(smudge::ColorEffectUtil::toBlackAndWhite(print), false);
        }
        layer->setBrushColor(0xE4312B);
        // The press takes step 0 of the loop and frame i moves to step i + 1, so frame 0 already
        // moves the finger.
        stage.pointerDown(alongLoop(*s, 0, 12));
        if (kind == PainterScene::SplatterHold)
            s->frameInput = [](int) {};
        else
            s->frameInput = [scene](int i) { scene->app.stage->pointerMove(alongLoop(*scene, i + 1, 12)); };
    } else {
        auto layer = std::make_shared<smudge::BloomLayer>();
        s->canvas = placeCanvas(s->app, std::make_shared<smudge::BloomBackgroundLayer>(), layer, false);
        // Here the shape is set before the press, unlike the collage parts. The finger then stays
        // still, and only the clock in frame() drives the scene.
        layer->setShape(s->app.library->createClip("BloomFlower1"));
        stage.pointerDown(s->at(0.3, 0.25));
        s->frameInput = [](int) {};
    }
    // Draws the set-up now, so that its first painting does not fall into the caller's first
    // frame.
    stage.renderNow();
    return s;
}

}  // namespace bench
