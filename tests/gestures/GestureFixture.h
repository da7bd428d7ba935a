#pragma once

#include "display/Shape.h"

#include "display/Sprite.h"
#include "display/Stage.h"
#include "gestures/Gesture.h"
#include "gestures/Settings.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A stage with a 400 x 400 target whose drawing is a child shape, so presses reach the target by
// bubbling, and a screen of 100 dots per inch: a tenth of an inch is 10 pixels.
class GestureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gestures::Settings::setDpi(100);
        stage = std::make_shared<display::Stage>(800, 600);
        target = std::make_shared<display::Sprite>();
        auto drawing = std::make_shared<display::Shape>();
        drawing->graphics().beginFill(0x00FF00);
        drawing->graphics().drawRect(0, 0, 400, 400);
        drawing->graphics().endFill();
        target->addChild(drawing);
        stage->addChild(target);
    }
    void TearDown() override { gestures::Settings::setDpi(gestures::Settings::DefaultDpi); }

    // One step of a finger: press, move or release at a point, or let time pass.
    struct Step {
        enum Kind { Down, Move, Up, Wait } kind;
        double x = 0;
        double y = 0;
    };
    static Step down(double x, double y) { return {Step::Down, x, y}; }
    static Step move(double x, double y) { return {Step::Move, x, y}; }
    static Step up(double x, double y) { return {Step::Up, x, y}; }
    static Step wait(double ms) { return {Step::Wait, ms, 0}; }

    void play(const std::vector<Step>& steps) {
        for (const auto& s : steps) {
            switch (s.kind) {
                case Step::Down:
                    stage->pointerDown({s.x, s.y});
                    break;
                case Step::Move:
                    stage->pointerMove({s.x, s.y});
                    break;
                case Step::Up:
                    stage->pointerUp({s.x, s.y});
                    break;
                case Step::Wait:
                    juggler.advance(s.x);
                    break;
            }
        }
    }

    // Records every signal of a recogniser as one letter: b(egan) c(hanged) e(nded) r(ecognized)
    // f(ailed) x (cancelled).
    void record(gestures::Gesture& g) {
        g.began.subscribe([this] { log += 'b'; });
        g.changed.subscribe([this] { log += 'c'; });
        g.ended.subscribe([this] { log += 'e'; });
        g.recognized.subscribe([this] { log += 'r'; });
        g.failed.subscribe([this] { log += 'f'; });
        g.cancelled.subscribe([this] { log += 'x'; });
    }

    motion::Juggler juggler;
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> target;
    std::string log;
};
