/*
 * Scales a picture onto one page and sends it to a printer or a PDF file. A target shared by the
 * whole process decides which: it starts as the system's dialog, and a headless run changes it
 * before printing. Both routes set the orientation first and then draw through the same painting
 * step.
 */
#include "host/PicturePrinter.h"

#include "display/BitmapData.h"
#include "display/LogLine.h"
#include "text/Translation.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <optional>

namespace host {
namespace {

enum class Mode { Dialog, PdfFile, Nothing };

struct Target {
    Mode mode = Mode::Dialog;
    std::string pdfFile;
};

// Built on the first call and then shared; nothing locks it.
Target& target() {
    static Target t;
    return t;
}

// The picture as large as the printable area lets it be, in proportion, in its middle.
bool paint(QPrinter& printer, const QImage& picture) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the corner of the printable area, so the centring below needs this
    // rectangle's size but not its position.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // A 1000 x 500 picture on a 4000 x 6000 area becomes 4000 x 2000, placed 2000 down.
    QSizeF size = QSizeF(picture.size()).scaled(page.size(), Qt::KeepAspectRatio);
    const QRectF place(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, picture);
    return painter.end();
}

// A wide picture is printed across a landscape page.
void orientFor(QPrinter& printer, const QImage& picture) {
    // A square picture stays portrait.
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
}

}  // namespace

PicturePrinter::Outcome PicturePrinter::print(const display::BitmapData& picture, const std::string& title) {
    const Target& t = target();
    if (t.mode == Mode::Nothing) {
        display::LogLine::of("Print: nothing printed in this run");
        return Outcome::Cancelled;
    }
    if (t.mode == Mode::PdfFile)
        return printToPdf(picture, title, t.pdfFile) ? Outcome::Printed : Outcome::Failed;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(title));
    orientFor(printer, picture.image());
    // The dialog works on this same printer, so the layout chosen there is the one paint()
    // measures.
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QString::fromUtf8(text::tr("Imprimir el cuadro")));
    if (dialog.exec() != QDialog::Accepted) return Outcome::Cancelled;
    return paint(printer, picture.image()) ? Outcome::Printed : Outcome::Failed;
}

bool PicturePrinter::printToPdf(const display::BitmapData& picture, const std::string& title,
                                const std::string& pdfFile) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdfFile));
    printer.setDocName(QString::fromStdString(title));
    orientFor(printer, picture.image());
    return paint(printer, picture.image());
}

void PicturePrinter::printTo(const std::string& pdfFile) { target() = {Mode::PdfFile, pdfFile}; }

void PicturePrinter::printNothing() { target() = {Mode::Nothing, {}}; }

}  // namespace host
