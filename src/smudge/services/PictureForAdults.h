#pragma once

#include "text/Translation.h"

#include <memory>
#include <string>

namespace display {
class BitmapData;
}
namespace kestrel {
class Dialog;
class IDialogService;
}  // namespace kestrel

namespace smudge {

class IStorage;
class SnapshotSummary;

// What an adult may do with a saved picture, behind the parental gate as sharing is: print it
// (the system's print dialog, the picture fitted to the page) or save it as a PNG file in the
// user's Pictures folder, with a short confirmation; either at print quality.
class PictureForAdults : public std::enable_shared_from_this<PictureForAdults> {
public:
    static constexpr const char* SavedTitle = text::trNoop("Cuadro guardado");
    static constexpr const char* FileProblem =
        text::trNoop("No se pudo guardar el archivo. Inténtalo de nuevo por favor");
    static constexpr const char* PrintProblem =
        text::trNoop("No se pudo imprimir el cuadro. Inténtalo de nuevo por favor");

    // picturesFolder: where files go, the user's Pictures folder in the app.
    PictureForAdults(std::shared_ptr<kestrel::IDialogService> dialogs, std::shared_ptr<IStorage> storage,
                     std::string picturesFolder);

    // Presents the gate; once it is passed, the choice of printing or saving.
    void start(std::shared_ptr<SnapshotSummary> summary);
    // The choice alone, for a picture whose gate has been passed already.
    void offerChoices(std::shared_ptr<SnapshotSummary> summary);

private:
    void offerChoices();
    void print();
    void saveFile();
    // The saved picture at print quality, or null (logged) when it cannot be read.
    std::shared_ptr<display::BitmapData> loadPicture() const;
    void showProblem(const char* message);
    void tellSaved(const std::string& message);

    std::shared_ptr<kestrel::IDialogService> dialogs_;
    std::shared_ptr<IStorage> storage_;
    std::string picturesFolder_;
    std::shared_ptr<SnapshotSummary> summary_;
};

}  // namespace smudge
