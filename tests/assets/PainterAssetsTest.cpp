// The painters' art: the structure the painter screens, palettes and flower layer rely on.
#include "assets/Library.h"
#include "display/MovieClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using display::MovieClip;

// The library is built on the first call and then shared by the tests in this file, so the real
// manifest is read once. The tests only create objects from it and do not depend on each other's
// order.
assets::Library& library() {
    static assets::Library lib(std::string(SMUDGE_SOURCE_DIR) + "/assets");
    return lib;
}

// The centre of an object's drawing in its own space.
display::Point centre(const display::DisplayObject& o) { return o.getBounds(&o).center(); }

TEST(PainterAssets, FaceClipsRestOnFrameOneAndPullEightFacesCentredOnTheOrigin) {
    for (const char* name : {"CollageAnimation", "SplatterAnimation", "PosterAnimation", "BloomAnimation"}) {
        SCOPED_TRACE(name);
        auto face = library().createClip(name);
        ASSERT_GE(face->totalFrames(), 80);
        EXPECT_EQ(face->currentFrame(), 1);
        auto rest = face->getBounds(face.get());
        // The middle of the drawing may lie at most a tenth of the size from the origin: a face
        // 200 wide may be off by less than 20.
        EXPECT_LT(std::abs(centre(*face).x), rest.width * 0.1);
        EXPECT_LT(std::abs(centre(*face).y), rest.height * 0.1);
        std::set<std::string> labels;
        // Stops at frames 10, 20 and so on up to 80. The labels go into a set, so the count of 8
        // below holds only if no two stops share a label.
        for (int frame = 10; frame <= 80; frame += 10) {
            face->gotoAndStop(frame);
            EXPECT_FALSE(face->getBounds(face.get()).isEmpty()) << frame;
            labels.insert(face->currentLabel());
        }
        EXPECT_EQ(labels.size(), 8u);  // eight different faces
    }
}

TEST(PainterAssets, PartPalettesHoldEightPartsOfTheirOwnClasses) {
    struct Case {
        const char* palette;
        const char* prefix;
    };
    const Case cases[] = {{"CollageFaces", "CollageFaces_"},
                          {"CollageEyes", "CollageEyes_"},
                          {"CollageNoses", "CollageNoses_"},
                          {"CollageMouths", "CollageMouths_"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        auto palette = library().createClip(c.palette);
        std::set<std::string> classes;
        for (const auto& child : palette->children()) {
            auto part = std::dynamic_pointer_cast<MovieClip>(child);
            // A palette may also hold children that are not movie clips. They are not parts and
            // are passed over.
            if (!part) continue;
            // With a start position of 0, rfind can match only at the very beginning, so a result
            // of 0 means that the class name starts with the prefix.
            EXPECT_EQ(part->assetClass().rfind(c.prefix, 0), 0u) << part->assetClass();
            // A press on a part must reach the part itself, not something inside it.
            for (const auto& inner : part->children())
                EXPECT_FALSE(inner->isInteractive()) << part->assetClass();
            classes.insert(part->assetClass());
        }
        // Counts different classes, not children: the same part placed twice counts once.
        EXPECT_GE(classes.size(), 8u);
    }
}

TEST(PainterAssets, ColourPickersCarryTheirColoursAsFullTints) {
    for (const char* name : {"CollageColorPicker", "SubsetSplatterColorPicker", "SubsetPosterColorPicker"}) {
        SCOPED_TRACE(name);
        auto picker = library().createClip(name);
        std::set<std::uint32_t> colours;
        for (const auto& child : picker->children()) {
            if (!std::dynamic_pointer_cast<MovieClip>(child)) continue;
            const auto& ct = child->colorTransform();
            // With all three multipliers at 0 nothing of the drawing's own colour is left, so the
            // colour read below is the whole colour of the swatch.
            EXPECT_EQ(ct.redMultiplier, 0);
            EXPECT_EQ(ct.greenMultiplier, 0);
            EXPECT_EQ(ct.blueMultiplier, 0);
            colours.insert(ct.color());
        }
        EXPECT_GE(colours.size(), 12u);
    }
}

TEST(PainterAssets, FlowersHaveTheirNamedHeadsAndPetals) {
    struct Case {
        const char* flower;
        int petals;
        // When true, each petal must hold at least two movie clips as direct children.
        bool petalsOfSeveralClips;
    };
    const Case cases[] = {
        {"BloomFlower1", 5, false}, {"BloomFlower2", 16, false}, {"BloomFlower3", 16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flower);
        auto flower = library().createClip(c.flower);
        auto head = flower->getChildByNameAs<MovieClip>("flower");
        ASSERT_TRUE(head);
        // Measured in the flower's space, so the head's own position counts: the head must sit
        // around the flower's origin.
        auto b = head->getBounds(flower.get());
        EXPECT_LT(std::abs(b.center().x), b.width * 0.1);
        EXPECT_LT(std::abs(b.center().y), b.height * 0.1);
        for (int i = 1; i <= c.petals; ++i) {
            // Petals are numbered from 1 without gaps, and code can find them by building the name
            // from the number.
            auto petal = head->getChildByNameAs<MovieClip>("petal_" + std::to_string(i));
            ASSERT_TRUE(petal) << i;
            if (c.petalsOfSeveralClips) {
                int clips = 0;
                for (const auto& part : petal->children())
                    clips += std::dynamic_pointer_cast<MovieClip>(part) ? 1 : 0;
                EXPECT_GE(clips, 2) << i;
            }
        }
        // Fixes the exact count: a flower with 5 petals must have no petal_6.
        EXPECT_FALSE(head->getChildByName("petal_" + std::to_string(c.petals + 1)));
    }
    auto scene = library().createClip("BloomBackground");
    EXPECT_TRUE(scene->getChildByName("vase"));
    EXPECT_TRUE(scene->getChildByName("forbiddenArea"));
}

}  // namespace
