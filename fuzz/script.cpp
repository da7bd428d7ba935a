// The headless script parser: any text as a script over a small scene (a button, a draggable
// ball, an input field). Lines that would write files (shot, tree) are left out.
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "host/ScriptRunner.h"
#include "motion/Juggler.h"

#include "FuzzGuiApp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::shared_ptr<display::Sprite> disc(const std::string& name, double x, double y) {
    auto sprite = std::make_shared<display::Sprite>();
    sprite->setName(name);
    sprite->graphics().beginFill(0x3080FF);
    sprite->graphics().drawCircle(0, 0, 20);
    sprite->graphics().endFill();
    sprite->setPosition(x, y);
    return sprite;
}

// The runner splits a line at any blank (a form feed or a carriage return too), so the first word
// is found the same way here.
bool writesFiles(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    return command == "shot" || command == "tree";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script, line;
    while (std::getline(in, line))
        if (!writesFiles(line)) script += line + "\n";

    display::Stage stage(400, 300);
    auto button = disc("okButton", 60, 40);
    button->setScriptId("ok");
    auto ball = disc("ball", 200, 150);
    ball->addEventListener(display::EventType::PointerDown,
                           [raw = ball.get()](display::Event&) { raw->startDrag(); });
    ball->addEventListener(display::EventType::PointerUp,
                           [raw = ball.get()](display::Event&) { raw->stopDrag(); });
    auto field = std::make_shared<display::TextField>();
    field->setName("userInput");
    field->setType(display::TextFieldType::Input);
    field->setBox(200, 40);
    field->setPosition(150, 230);
    stage.addChild(button);
    stage.addChild(ball);
    stage.addChild(field);

    motion::Juggler clock;
    host::ScriptHooks hooks;
    hooks.advanceClock = [&clock](double ms) { clock.advance(ms); };
    hooks.currentScreen = [] { return std::string("HomeScreen"); };
    host::ScriptRunner runner(stage, hooks);
    std::istringstream lines(script);
    runner.run(lines);
    return 0;
}
