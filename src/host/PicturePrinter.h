#pragma once

#include <functional>
#include <string>

namespace display {
class BitmapData;
}

namespace host {

// Prints a picture, fitted to the page and centred on it, through the system's print dialog.
// A headless run never shows one: it prints into the PDF file it was given, or nothing.
class PicturePrinter {
public:
    enum class Outcome { Printed, Cancelled, Failed };

    // `title` names the print job.
    static Outcome print(const display::BitmapData& picture, const std::string& title);
    // Prints straight into a PDF file, without any dialog; false when it cannot be written.
    static bool printToPdf(const display::BitmapData& picture, const std::string& title,
                           const std::string& pdfFile);

    // From now on every print goes into `pdfFile` (a headless run with --print-to).
    static void printTo(const std::string& pdfFile);
    // From now on nothing is printed and every print counts as cancelled (a headless run).
    static void printNothing();
};

}  // namespace host
