#include "display/TextFitCheck.h"

#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/TextFieldLayout.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <cmath>
#include <memory>
#include <string>

using namespace display;

namespace {

std::shared_ptr<TextField> field(const std::string& text, double width, double height, double size, bool wrap,
                                 TextFieldType type = TextFieldType::Dynamic) {
    auto f = std::make_shared<TextField>();
    f->setType(type);
    TextFormat format;
    format.size = size;
    format.bold = true;
    f->setDefaultTextFormat(format);
    f->setWordWrap(wrap);
    f->setMultiline(wrap);
    f->setBox(width, height);
    f->setText(text);
    return f;
}

// Room below the top margin for a line's capitals and one pixel more, but not for its descenders.
double roomForCapitals(double size) {
    QFont font(QString::fromStdString(defaultFontFamily()));
    font.setPixelSize(int(size));
    font.setBold(true);
    return 2 + QFontMetricsF(font).ascent() + 1;
}

}  // namespace

TEST(TextFitCheck, FindsTextThatDoesNotFitItsBox) {
    struct Case {
        const char* what;
        std::shared_ptr<TextField> field;
        const char* found;  // a part of the reason, or nothing when the text fits
    };
    const double capitals = roomForCapitals(38);
    const Case cases[] = {
        {"a short line", field("Hola", 200, 40, 12, false), nullptr},
        {"a line wider than its box", field("Una frase bastante larga", 80, 40, 12, false),
         "wider than its box"},
        {"lines wrapped below the box", field("una casa muy grande y bonita con flores", 90, 30, 12, true),
         "below the bottom of its box"},
        {"a word wider than the box", field("Abstraktionsmalerei", 70, 300, 20, true),
         "the word \"Abstraktionsmalerei\""},
        {"wrapped lines that fit", field("una casa muy grande", 90, 200, 12, true), nullptr},
        // A font's line is taller than its letters: capitals fit where the line would not. Typed
        // text keeps its size, so these show what the check sees unshrunk.
        {"capitals in a box shorter than the line",
         field("CARAS", 300, capitals, 38, false, TextFieldType::Input), nullptr},
        {"descenders below the box", field("pinta", 300, capitals, 38, false, TextFieldType::Input),
         "below the bottom of its box"},
        {"an empty field", field("", 1, 1, 38, false), nullptr},
    };
    for (const auto& c : cases) {
        const auto misfit = TextFitCheck::misfit(*c.field);
        if (!c.found) {
            EXPECT_FALSE(misfit) << c.what << ": " << *misfit;
            continue;
        }
        ASSERT_TRUE(misfit) << c.what;
        EXPECT_NE(misfit->find(c.found), std::string::npos) << c.what << ": " << *misfit;
    }
}

TEST(TextFitCheck, AStageChecksOnlyTheTextsItShows) {
    Stage stage(400, 300);
    auto dialog = std::make_shared<Sprite>();
    dialog->setAssetClass("BasicAlert");
    auto group = std::make_shared<Sprite>();  // a plain container between them is passed over
    auto title = field("Una frase bastante larga", 80, 40, 12, false);
    title->setName("title");
    group->addChild(title);
    dialog->addChild(group);
    stage.addChild(dialog);
    stage.setTextCheck(TextFitCheck::misfit);

    dialog->setVisible(false);
    stage.render();
    EXPECT_FALSE(stage.checkFailure());
    dialog->setVisible(true);
    dialog->setAlpha(0);
    stage.render();
    EXPECT_FALSE(stage.checkFailure());
    dialog->setAlpha(0.5);
    stage.render();
    ASSERT_TRUE(stage.checkFailure());
    EXPECT_EQ(
        stage.checkFailure()->rfind("text field name=title,under=BasicAlert \"Una frase bastante larga\"", 0),
        0u)
        << *stage.checkFailure();
}

TEST(TextField, ATextTooLongForItsBoxIsDrawnSmallerUntilItFits) {
    struct Case {
        const char* what;
        std::shared_ptr<TextField> field;
        bool shrinks;
        bool fits;
    };
    const Case cases[] = {
        {"a text that fits", field("Caras locas", 400, 60, 38, false), false, true},
        {"a line a little too wide", field("Caras locas y muy divertidas", 400, 60, 38, false), true, true},
        {"wrapped lines a little too tall",
         field("una casa muy grande y bonita con flores", 200, 70, 24, true), true, true},
        {"a line far too wide for the floor", field("Caras locas y muy divertidas", 120, 60, 38, false), true,
         false},
        {"typed text", field("Caras locas y muy divertidas", 400, 60, 38, false, TextFieldType::Input), false,
         false},
        {"a text already small", field("Una frase bastante larga", 80, 40, 12, false), false, false},
    };
    for (const auto& c : cases) {
        // The same text where it has all the room it needs (wrapped at the same width).
        auto roomy = field(c.field->text(), c.field->wordWrap() ? c.field->boxWidth() : 4000, 4000, 12,
                           c.field->wordWrap());
        roomy->setDefaultTextFormat(c.field->defaultTextFormat());
        const auto misfit = TextFitCheck::misfit(*c.field);
        EXPECT_EQ(!misfit, c.fits) << c.what << ": " << misfit.value_or("");
        const double scale = c.field->layout().fontScale;
        EXPECT_EQ(scale < 1, c.shrinks) << c.what;
        EXPECT_GE(scale, 0.6) << c.what;
        // Measured as formatted, whatever the size it is drawn at.
        EXPECT_DOUBLE_EQ(c.field->textWidth(), roomy->textWidth()) << c.what;
        EXPECT_DOUBLE_EQ(c.field->textHeight(), roomy->textHeight()) << c.what;
        if (c.shrinks && c.fits) {
            // The largest whole size that fits: one pixel more would not.
            const double size = *c.field->defaultTextFormat().size;
            auto larger = field(c.field->text(), c.field->boxWidth(), c.field->boxHeight(),
                                std::lround(size * scale) + 1, c.field->wordWrap(), TextFieldType::Input);
            EXPECT_TRUE(TextFitCheck::misfit(*larger)) << c.what;
        }
    }
}

TEST(TextField, ATextDrawnSmallerStaysOnTheMiddleOfItsBox) {
    // A label whose box holds its line at its own size, as a button's does.
    auto label = field("Caras locas y muy divertidas", 400, 100, 38, false);
    label->setBox(400, label->textHeight() + 4);
    const auto& layout = label->layout();
    ASSERT_LT(layout.fontScale, 1);
    const QTextLine line = layout.text->lineAt(0);
    EXPECT_NEAR(line.y() + line.height() / 2, label->boxHeight() / 2, 0.5);
}
