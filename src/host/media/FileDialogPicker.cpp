#include "host/media/FileDialogPicker.h"
#include "text/Translation.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace host {

FileDialogPicker::FileDialogPicker() = default;

FileDialogPicker::~FileDialogPicker() {
    if (!dialog_) return;
    dialog_->disconnect();
    dialog_->close();
    // The picker may go while the dialog is still telling of its answer.
    dialog_.release()->deleteLater();
}

void FileDialogPicker::open() {
    dialog_ = std::make_unique<QFileDialog>();
    dialog_->setWindowTitle(QString::fromUtf8(text::tr("Elige una foto")));
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // Every picture type at once, so the child's parent does not have to choose a format first.
    QStringList patterns;
    for (const auto& suffix : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(suffix);
    // TRANSLATORS: %1 is the list of picture file patterns, such as "*.jpg *.png".
    dialog_->setNameFilter(QString::fromUtf8(text::tr("Fotos (%1)")).arg(patterns.join(' ')));
    // Where a desktop keeps its photos, or the home folder on one that has no Pictures folder.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    dialog_->setDirectory(QDir(pictures).exists() ? pictures : QDir::homePath());
    QObject::connect(dialog_.get(), &QFileDialog::fileSelected, [this](const QString& file) {
        onMedium.dispatch(Medium::available(file.toStdString()));
    });
    QObject::connect(dialog_.get(), &QFileDialog::rejected, [this] { onCancelled.dispatch(); });
    dialog_->open();
}

}  // namespace host
