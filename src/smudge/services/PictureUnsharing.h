#pragma once

#include "host/HttpClient.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "text/Translation.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
class Dialog;
class IDialogService;
}  // namespace kestrel

namespace smudge {

class IStorage;
class SnapshotSummary;

// Takes a shared picture off the web again, behind the parental gate: every page it was shared at
// is deleted on its server with the token the upload was answered with. A page its server no
// longer holds counts as taken down; one that could not be reached is kept with the picture, so
// that trying again reaches it.
class PictureUnsharing : public std::enable_shared_from_this<PictureUnsharing> {
public:
    static constexpr const char* LoadingTitle = text::trNoop("Dejando de compartir...");
    static constexpr const char* DoneTitle = text::trNoop("Cuadro retirado");
    static constexpr const char* DoneMessage = text::trNoop("Su página ya no se puede ver en internet");
    static constexpr const char* Problem =
        text::trNoop("No se pudo dejar de compartir el cuadro. Inténtalo de nuevo por favor");

    PictureUnsharing(std::shared_ptr<kestrel::IDialogService> dialogs, std::shared_ptr<IStorage> storage);

    // Whether the picture has pages to take down.
    static bool isShared(IStorage& storage, const SnapshotSummary& summary);

    // Presents the gate; once it is passed, takes the picture's pages down.
    void start(std::shared_ptr<SnapshotSummary> summary);

private:
    using Page = Snapshot::SharedPage;

    void takeDown();
    void sendNext();
    void onAnswer(const host::HttpClient::Response& response);
    void finish();

    std::shared_ptr<kestrel::IDialogService> dialogs_;
    std::shared_ptr<IStorage> storage_;
    host::HttpClient client_;
    std::shared_ptr<SnapshotSummary> summary_;
    std::vector<Page> pages_;  // of the picture, each asked in turn
    std::size_t next_ = 0;
    std::vector<Page> kept_;  // those not taken down
    std::weak_ptr<kestrel::Dialog> loading_;
};

}  // namespace smudge
