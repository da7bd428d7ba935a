#pragma once

#include "smudge/services/IShareService.h"
#include "text/Translation.h"

#include <memory>
#include <string>

namespace kestrel {
class Dialog;
class IDialogService;
}  // namespace kestrel

namespace smudge {

class IPictureUploadService;
class IStorage;
class ITrackerService;
class SnapshotSummary;

// One share from start to end: the parental gate (with the terms on the policy screen), the
// upload under a loading dialog, a retry dialog after every failure (as many as the adult wants),
// and the picture's page opened in the browser. Each share replaces the state of the one before,
// and one share at a time is under way: a new one, or closing the loading dialog (the back key),
// drops the upload of the one before, which then opens nothing and reports nothing.
class ShareService final : public IShareService {
public:
    // Texts the adult sees.
    static constexpr const char* LoadingTitle = text::trNoop("Compartiendo cuadro...");
    static constexpr const char* NetworkMessage = text::trNoop(
        "Hubo un problema con tu conexión a internet. Inténtalo de nuevo cuando recuperes la conexión");
    static constexpr const char* GeneralMessage =
        text::trNoop("Hubo un problema al compartir tu cuadro. Inténtalo de nuevo por favor");
    static constexpr const char* NotSetUpMessage = text::trNoop(
        "Compartir cuadros no está configurado en este ordenador. Inténtalo de nuevo cuando el servidor "
        "para compartir esté en marcha");

    ShareService();

    void shareSnapshot(std::shared_ptr<SnapshotSummary> summary) override;

private:
    void onGatePassed();
    // Makes the Base64 text of the picture; else says what kept it from being read, in words that
    // name neither a path nor the picture, fit for the log and the trackers.
    const char* readPicture();
    void upload();
    void onFailed(const std::string& kind);
    void onCompleted(const std::string& address);
    // With the picture's record, so that an adult can take the page down again from the app.
    void keepDeleteToken(const std::string& address);
    void closeLoading();
    void cancelUpload();
    void track(const char* action);

    std::shared_ptr<kestrel::IDialogService> dialogService_;
    std::shared_ptr<IStorage> storage_;
    std::shared_ptr<ITrackerService> tracker_;
    std::shared_ptr<IPictureUploadService> uploadService_;

    std::shared_ptr<SnapshotSummary> summary_;
    std::string imageData_;  // made once after the gate, sent again by every retry
    std::weak_ptr<kestrel::Dialog> loading_;
};

}  // namespace smudge
