/*
 * Streams through an XML app descriptor and collects three text values, matching elements by
 * namespace and name at whatever depth they stand.
 */
#include "host/AppDescriptor.h"

#include <QFile>
#include <QXmlStreamReader>

#include <stdexcept>

namespace host {

AppDescriptor AppDescriptor::load(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot read the app descriptor " + path);
    QXmlStreamReader xml(&file);
    AppDescriptor d;
    const QString ns = QString::fromLatin1(Namespace);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.namespaceUri() != ns) continue;
        const auto name = xml.name();
        // Reading the text advances the reader to the end tag; a repeated element replaces the
        // earlier value.
        if (name == QLatin1String("id")) d.id = xml.readElementText().trimmed().toStdString();
        if (name == QLatin1String("name")) d.name = xml.readElementText().trimmed().toStdString();
        if (name == QLatin1String("versionNumber"))
            d.versionNumber = xml.readElementText().trimmed().toStdString();
    }
    // Broken or truncated XML ends the loop and is caught here. The id and version must not be
    // blank, while the name may be.
    if (xml.hasError() || d.id.empty() || d.versionNumber.empty())
        throw std::runtime_error("The app descriptor " + path + " is malformed");
    return d;
}

}  // namespace host
