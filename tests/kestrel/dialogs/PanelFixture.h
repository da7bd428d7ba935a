/*
 * Builds a small display tree of named children to act as a drawn panel. The constructor paints
 * the background and adds the children through two helpers, one for button shapes and one for text
 * fields. A child can be reached by its name under view, or through the pointers the struct keeps
 * for some of the fields.
 */
#pragma once

#include "display/Sprite.h"
#include "display/TextField.h"

#include <memory>
#include <string>

namespace kestrel::test {

// A panel as the editor draws one: 400 x 200, an OK button at the bottom left and a cancel
// button at the bottom right, each under its label, and optionally a name field.
struct Panel {
    std::shared_ptr<display::Sprite> view = std::make_shared<display::Sprite>();
    std::shared_ptr<display::TextField> message;
    std::shared_ptr<display::TextField> title;
    std::shared_ptr<display::TextField> okTxt;
    std::shared_ptr<display::TextField> userInput;

    explicit Panel(bool withInput = false) {
        view->graphics().beginFill(0xFFFFFF);
        view->graphics().drawRect(0, 0, 400, 200);
        view->graphics().endFill();
        // Each button goes in before its label, because a later child is drawn over an earlier
        // one; the other way round the green rectangle would cover the text.
        button("okButton", 20);
        okTxt = field("okTxt", 20, 150, "OK");
        button("cancelButton", 280);
        field("cancelTxt", 280, 150, "Cancel");
        message = field("message", 20, 60, "drawn message");
        title = field("title", 20, 10, "drawn title");
        // Without the input field userInput stays null, so a test that reads it must pass true.
        if (withInput) {
            userInput = field("userInput", 20, 100, "");
            userInput->setType(display::TextFieldType::Input);
        }
    }

    void button(const std::string& name, double x) {
        auto b = std::make_shared<display::Sprite>();
        b->setName(name);
        b->graphics().beginFill(0x00AA00);
        b->graphics().drawRect(0, 0, 100, 40);
        b->graphics().endFill();
        b->setPosition(x, 150);
        view->addChild(b);
    }

    std::shared_ptr<display::TextField> field(const std::string& name, double x, double y,
                                              const std::string& text) {
        auto f = std::make_shared<display::TextField>();
        f->setName(name);
        f->setBox(100, 30);
        f->setText(text);
        f->setPosition(x, y);
        view->addChild(f);
        return f;
    }
};

}  // namespace kestrel::test
