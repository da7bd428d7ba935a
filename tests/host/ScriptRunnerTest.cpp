/*
 * Plays script text through a ScriptRunner on a small stage and checks the outcome: the line that
 * failed and why, the state of the scene, and the files written. The fixture's run() makes a fresh
 * runner for each script, while the stage, the tap count and the clock carry over between runs
 * within one test. One test needs no scene and compares the runner's command table with the
 * README; two others make their own runner to call select() or set a point scale.
 */
#include "host/ScriptRunner.h"

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextField.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

using namespace display;
using host::ScriptHooks;
using host::ScriptRunner;

namespace {

// A small scene: a button that counts taps, a sprite that follows drags, an input field.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : stage(400, 300) {
        button = std::make_shared<Sprite>();
        button->setName("okButton");
        button->setScriptId("ok");
        button->graphics().beginFill(0x3080FF);
        button->graphics().drawRect(0, 0, 100, 40);
        button->graphics().endFill();
        button->setPosition(20, 20);
        button->addEventListener(EventType::Click, [this](Event&) { ++taps; });

        ball = std::make_shared<Sprite>();
        ball->setName("ball");
        ball->graphics().beginFill(0xFF4040);
        ball->graphics().drawCircle(0, 0, 20);
        ball->graphics().endFill();
        ball->setPosition(200, 150);
        // The handlers reach the ball through the fixture; a captured shared_ptr would make the
        // ball own itself, and it would never be freed.
        ball->addEventListener(EventType::PointerDown, [this](Event&) { ball->startDrag(); });
        ball->addEventListener(EventType::PointerUp, [this](Event&) { ball->stopDrag(); });

        field = std::make_shared<TextField>();
        field->setName("userInput");
        field->setType(TextFieldType::Input);
        TextFormat f;
        f.size = 24;
        field->setDefaultTextFormat(f);
        field->setBox(200, 40);
        field->setPosition(150, 230);

        stage.addChild(button);
        stage.addChild(ball);
        stage.addChild(field);
        clockMs = 0;
    }

    // The clock hook only adds up the milliseconds it is given, so clockMs tells how far scripts
    // have moved time. The fixed screen name lets one expect-screen pass and another fail.
    ScriptRunner::Result run(const std::string& script) {
        ScriptHooks hooks;
        hooks.advanceClock = [this](double ms) { clockMs += ms; };
        hooks.currentScreen = [] { return std::string("TestScreen"); };
        ScriptRunner runner(stage, hooks);
        std::istringstream in(script);
        return runner.run(in);
    }

    Stage stage;
    std::shared_ptr<Sprite> button, ball;
    std::shared_ptr<TextField> field;
    int taps = 0;
    double clockMs = 0;
};

// The commands the README's "Running headless" table documents: the first word of every code
// span in its first column (`press P`, `move P` name two).
std::set<std::string> readmeCommands() {
    std::ifstream in(std::string(SMUDGE_SOURCE_DIR) + "/README.md");
    std::set<std::string> names;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Running headless";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        // Starting at 1 skips the bar that opens the row. A bar behind a backslash is part of the
        // cell's text, so the search steps past it. In a row with no closing bar the cell runs to
        // the end of the line.
        std::size_t cellEnd = 1;
        while ((cellEnd = line.find('|', cellEnd)) != std::string::npos && line[cellEnd - 1] == '\\')
            ++cellEnd;
        const std::string cell = line.substr(1, cellEnd - 1);
        // Takes the backticks in pairs: open moves to the closing one, so the next search starts
        // behind it. Otherwise a closing tick would be read as the start of another span.
        for (auto open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const auto close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            const std::string span = cell.substr(open + 1, close - open - 1);
            names.insert(span.substr(0, span.find(' ')));
            open = close;
        }
    }
    return names;
}

}  // namespace

// Compares both ways, to catch a command without a row and a row without a command. An empty
// README set stops the test first, as it would otherwise fail once for every command.
TEST(ScriptCommandsTest, TheReadmeDocumentsEveryCommandAndNoOther) {
    std::set<std::string> table;
    for (const auto& c : ScriptRunner::commands()) table.insert(std::string(c.name));
    const auto readme = readmeCommands();
    ASSERT_FALSE(readme.empty()) << "no command table under \"## Running headless\" in README.md";
    for (const auto& name : table) EXPECT_TRUE(readme.count(name)) << "README.md has no row for " << name;
    for (const auto& name : readme)
        EXPECT_TRUE(table.count(name)) << "README.md names " << name << ", which is no command";
}

TEST_F(ScriptRunnerTest, TapsDragsTypesAndRecords) {
    QTemporaryDir dir;
    std::string shot = dir.filePath("scene.png").toStdString();
    std::string tree = dir.filePath("scene.json").toStdString();
    auto result =
        run("# a tour of the scene\n"
            "tap id=ok\n"
            "tap name=okButton\n"
            "tap id=ok@0.95,0.1\n"
            "drag name=ball 300 100 200\n"
            "tap userInput\n"
            "this line is never read\n");
    // "tap userInput" is not a selector: the runner stops there.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 6);
    // The third tap gives its place as fractions of the button's size: 0.95 of 100 and 0.1 of 40
    // come to (115, 24) on the stage, still inside it.
    EXPECT_EQ(taps, 3);
    EXPECT_DOUBLE_EQ(ball->x(), 300);
    EXPECT_DOUBLE_EQ(ball->y(), 100);

    // The type command names no target, so the field is tapped before it. Indexes count from 0, so
    // class=Sprite#1 needs two visible sprites.
    result =
        run("tap name=userInput\n"
            "type Mi cara ñ\n"
            "wait 1000\n"
            "expect class=Sprite#1\n"
            "expect-none name=nothing\n"
            "expect-screen TestScreen\n"
            "shot " +
            shot +
            "\n"
            "tree " +
            tree +
            "\n"
            "quit\n"
            "this line is never read\n");
    EXPECT_TRUE(result.ok) << result.line << ": " << result.reason;
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(field->text(), "Mi cara ñ");
    // A lower bound, since the other commands and the first script may have moved the clock as
    // well.
    EXPECT_GE(clockMs, 1000);

    QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixel(300, 100) & 0xFFFFFF, 0xFF4040u);

    QFile file(QString::fromStdString(tree));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto json = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(json["class"].toString(), "Stage");
    auto children = json["children"].toArray();
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0].toObject()["id"].toString(), "ok");
    EXPECT_EQ(children[2].toObject()["text"].toString(), "Mi cara ñ");
    auto bounds = children[1].toObject()["bounds"].toArray();
    // The circle has radius 20 round the ball's origin, so with x at 300 its left edge is at 280.
    EXPECT_DOUBLE_EQ(bounds[0].toDouble(), 280);
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndTheReason) {
    struct Case {
        const char* script;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"wait 10\nexpect name=ghost\n", 2, "expected name=ghost, found none"},
        {"expect-none name=ball\n", 1, "expected no name=ball, found 1"},
        {"jump 3\n", 1, "unknown command jump"},
        {"expect-screen HomeScreen\n", 1, "expected screen HomeScreen, found TestScreen"},
        {"tap colour=red\n", 1, "unknown selector key colour"},
        {"wait soon\n", 1, "wait takes a number"},
        {"wait -5\n", 1, "wait takes from 0 to 3600000 ms, not -5"},
        {"wait 10\nwait nan\n", 2, "wait takes from 0 to 3600000 ms, not nan"},
        {"hold 10 10 1e999\n", 1, "hold takes from 0 to 3600000 ms, not 1e999"},
        {"drag 0 0 10 10 3600001\n", 1, "drag takes from 0 to 3600000 ms, not 3600001"},
        {"tap inf 10\n", 1, "a point takes finite numbers, not inf 10"},
        {"tap name=ball#99999999999\n", 1, "a selector's index takes a whole number from 0, not 99999999999"},
        {"tap name=ball#-1\n", 1, "a selector's index takes a whole number from 0, not -1"},
        {"tap name=ball#0.9\n", 1, "a selector's index takes a whole number from 0, not 0.9"},
        {"tap name=ball#1e-9\n", 1, "a selector's index takes a whole number from 0, not 1e-9"},
        {"tap name=ball#nan\n", 1, "a selector's index takes a whole number from 0, not nan"},
        {"tap name=ball#+1\n", 1, "a selector's index takes a whole number from 0, not +1"},
        {"tap name=ball#\n", 1, "a selector's index takes a whole number from 0, not "},
        {"tap name=ball@1.5,0\n", 1, "a place in an object takes two fractions from 0 to 1, not 1.5,0"},
        {"tap name=ball@half\n", 1, "a place in an object takes two fractions from 0 to 1, not half"},
        {"tap name=ghost@0,0\n", 1, "nothing matches name=ghost"},
        {"\f \v\nwait soon\n", 2, "wait takes a number"},
    };
    for (const auto& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_EQ(r.reason, c.reason) << c.script;
    }
}

// select() keeps two outcomes apart: a well-formed selector that matches nothing gives an empty
// list, while a malformed one is refused with a reason.
TEST_F(ScriptRunnerTest, SelectorsMatchVisibleObjectsTopmostFirst) {
    ScriptRunner runner(stage, {});
    const auto matches = [&](const std::string& selector) { return runner.select(selector).value(); };
    auto sprites = matches("class=Sprite");
    ASSERT_EQ(sprites.size(), 2u);
    // The ball was added after the button, so it lies above it and comes first.
    EXPECT_EQ(sprites[0], ball.get());
    EXPECT_EQ(matches("class=Sprite#0"), std::vector<DisplayObject*>{ball.get()});
    ball->setVisible(false);
    EXPECT_EQ(matches("class=Sprite").size(), 1u);
    EXPECT_EQ(matches("class^=Spr,parent=Stage").size(), 1u);
    EXPECT_TRUE(matches("class=Sprite#3").empty());
    const auto refused = runner.select("class");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.reason(), "selector part without '=': class");
}

TEST_F(ScriptRunnerTest, PointsScaleToTheScreenAndAFrameUnlikeAFullRedrawFailsItsLine) {
    auto pixels = std::make_shared<BitmapData>(50, 50, true, 0xFF00AA00);
    auto picture = std::make_shared<Bitmap>(pixels);
    picture->setName("picture");
    picture->setPosition(300, 20);
    stage.addChild(picture);
    // The second tap changes the picture behind the stage's back.
    button->addEventListener(EventType::Click, [&](Event&) {
        if (taps < 2) return;
        QPainter p(&pixels->image());
        p.fillRect(0, 0, 10, 10, Qt::black);
    });
    stage.setCheckRedraw(true);
    ScriptRunner runner(stage, {});
    // Doubled, the script's (35, 20) is (70, 40) on the stage, the middle of the button.
    runner.setPointScale(2);
    std::istringstream in("tap 35 20\nwait 100\ntap 35 20\nwait 100\n");
    auto r = runner.run(in);
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(r.ok);
    // The mismatch is charged to the tap that caused it, not to the wait that follows.
    EXPECT_EQ(r.line, 3);
    EXPECT_NE(r.reason.find("differs from a full redraw at (300, 20)"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("Bitmap \"picture\""), std::string::npos) << r.reason;
}
