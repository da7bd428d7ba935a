// The terms page's view: any text as the page's HTML, laid out by Qt's rich-text engine, drawn,
// scrolled and read back as plain text.
#include "display/BitmapData.h"
#include "display/PageView.h"

#include "FuzzGuiApp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto page = std::make_shared<display::PageView>(320, 240);
    page->setHtml(std::string(reinterpret_cast<const char*>(data), size));
    page->plainText();
    page->maxScrollY();
    display::BitmapData canvas(320, 240, false);
    canvas.draw(*page);
    return 0;
}
