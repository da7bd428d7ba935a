/*
 * Checks which text fields UntranslatedTextCheck::find() reports as showing a source text while
 * another language is spoken. Before each test the fixture writes a small catalogue, compiles it
 * and switches to it. A field is reported when its text has a translation that differs from it,
 * unless it is an input field.
 */
#include "host/UntranslatedTextCheck.h"

#include "display/Sprite.h"
#include "display/TextField.h"
#include "text/Catalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A catalogue of a few texts, made with msgfmt as the build makes the app's, spoken while the
// fixture lives; the app speaks Spanish again after it.
struct UntranslatedTextCheck : ::testing::Test {
    QTemporaryDir folder;

    void SetUp() override {
        const std::string messages = folder.path().toStdString() + "/qps/LC_MESSAGES";
        QDir().mkpath(QString::fromStdString(messages));
        // The stream is a temporary that closes at the end of this statement, so msgfmt finds the
        // file complete. The header entry declares UTF-8 for the accented letters.
        std::ofstream(folder.path().toStdString() + "/qps.po")
            << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
               "msgid \"Caras locas\"\nmsgstr \"Çáářááš ľööçááš\"\n\n"
               "msgid \"Ok\"\nmsgstr \"Ok\"\n";
        // execute() waits for the program and returns its exit code, or a negative number if it
        // can't start, so a machine without msgfmt fails at the assertion below.
        const int status = QProcess::execute(
            "msgfmt",
            {"--output-file", QString::fromStdString(messages + "/smudge.mo"), folder.path() + "/qps.po"});
        ASSERT_EQ(status, 0) << "msgfmt could not make the catalogue";
        ASSERT_EQ(text::Catalogue::use("qps", folder.path().toStdString()), text::Catalogue::Outcome::Spoken);
    }
    void TearDown() override {
        // The language is set by a static call and would outlast the fixture, so later tests in
        // the same process would still get qps.
        text::Catalogue::use(text::Catalogue::SourceLanguage, folder.path().toStdString());
    }
};

std::shared_ptr<display::TextField> shown(const std::string& text, display::TextFieldType type) {
    auto field = std::make_shared<display::TextField>();
    field->setType(type);
    field->setName("text");
    field->setText(text);
    return field;
}

}  // namespace

TEST_F(UntranslatedTextCheck, ASourceTextShownUntranslatedIsFound) {
    struct Case {
        const char* what;
        std::shared_ptr<display::TextField> field;
        bool found;
    };
    // The last two cases are the subtle ones: Ok is in the catalogue but its translation is the
    // same, and Mi cara has no entry, so neither can be called untranslated.
    const Case cases[] = {
        {"a translated source text", shown("Caras locas", display::TextFieldType::Dynamic), true},
        {"the same in a static field", shown("Caras locas", display::TextFieldType::Static), true},
        {"a name the child typed", shown("Caras locas", display::TextFieldType::Input), false},
        {"its translation", shown("Çáářááš ľööçááš", display::TextFieldType::Dynamic), false},
        {"a text translated as itself", shown("Ok", display::TextFieldType::Dynamic), false},
        {"a text of no catalogue", shown("Mi cara", display::TextFieldType::Dynamic), false},
    };
    auto screen = std::make_shared<display::Sprite>();
    auto tile = std::make_shared<display::Sprite>();
    tile->setAssetClass("Collage");
    screen->addChild(tile);
    for (const auto& c : cases) {
        tile->addChild(c.field);
        const auto failure = host::UntranslatedTextCheck::find(*c.field);
        EXPECT_EQ(bool(failure), c.found) << c.what << ": " << failure.value_or("");
        tile->removeChild(*c.field);
    }
    // The loop took the field off the tile. It goes back because the message locates it by the
    // asset class above it, Collage.
    tile->addChild(cases[0].field);
    EXPECT_EQ(
        host::UntranslatedTextCheck::find(*cases[0].field),
        "text field name=text,under=Collage shows the source text \"Caras locas\" untranslated; in qps it "
        "reads \"Çáářááš ľööçááš\"");
}

TEST_F(UntranslatedTextCheck, SpanishShowsItsOwnTexts) {
    text::Catalogue::use(text::Catalogue::SourceLanguage, folder.path().toStdString());
    EXPECT_FALSE(host::UntranslatedTextCheck::find(*shown("Caras locas", display::TextFieldType::Dynamic)));
}
