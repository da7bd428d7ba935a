#pragma once

#include "display/DisplayObject.h"

class QPainter;
class QRectF;

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

enum class TextAlign { Left, Center, Right, Justify };
enum class TextFieldType { Static, Dynamic, Input };

// How a run of text looks. Unset fields take the value of the field's default format.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<TextAlign> align;
    std::optional<double> leading;  // extra space between lines, in pixels

    // This format with every field that `over` sets taken from it.
    TextFormat merged(const TextFormat& over) const;
};

// The family the app's texts use, with a fallback when that font is not installed.
std::string defaultFontFamily();

// Text in a box of its own width and height (setting them changes the box, not the scale).
// An input field takes focus on a tap, shows a caret and takes typed text.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    bool isInteractive() const override { return true; }

    const std::string& text() const { return text_; }  // UTF-8
    void setText(const std::string& text);
    void appendText(const std::string& text);
    // Replaces the text [begin, end), counted in UTF-16 code units (not bytes, not characters).
    void replaceText(int begin, int end, const std::string& text);
    int length() const;  // in UTF-16 code units

    TextFieldType type() const { return type_; }
    void setType(TextFieldType type);
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format);
    // Applies a format to the UTF-16 code units [begin, end); -1 means the whole text.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    TextFormat getTextFormat(int index) const;

    bool multiline() const { return multiline_; }
    void setMultiline(bool multiline);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    int maxChars() const { return maxChars_; }  // 0: no limit
    void setMaxChars(int n) { maxChars_ = n; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }

    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBox(double w, double h);
    // The text's size at its own formats. A static or dynamic text too long for its box is drawn
    // smaller, down to a floor, until it fits; these still measure it as formatted.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;  // as drawn

    bool hasFocus() const;
    void setSelection(int begin, int end);

    // Editing by the user: typed text at the caret (a whole composed string, accents and ñ
    // included) and deleting the character before it. Dispatch "change".
    void typeText(const std::string& text);
    void backspace();

    Rect localBounds() const override;
    bool hitsOwnContent(Point local) const override;
    void render(Renderer& renderer) const override;

    struct Layout;
    const Layout& layout() const;

private:
    struct Run {
        int begin, end;
        TextFormat format;
    };
    void changed();
    void clampRuns();
    // The text laid out in the box with every size multiplied by `scale`.
    std::unique_ptr<Layout> layOut(double scale) const;
    double largestSize() const;  // of all the text's formats
    void releaseRasters() const override;
    // Draws the text itself, its format colours through `colors`.
    void drawText(QPainter& painter, const ColorTransform& colors) const;
    // Where the text can put a pixel, in the box's space.
    QRectF inkedArea() const;
    // Draws the kept raster of the text, rasterising it first when it does not fit this draw;
    // false when the text is better drawn directly.
    bool drawRaster(Renderer& renderer) const;

    std::string text_;
    TextFieldType type_ = TextFieldType::Dynamic;
    TextFormat defaultFormat_;
    std::vector<Run> runs_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    int maxChars_ = 0;
    bool selectable_ = true;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    int caret_ = 0;
    mutable std::unique_ptr<Layout> layout_;
};

}  // namespace display
