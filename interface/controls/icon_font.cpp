#include "icon_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

namespace drovix::controls {

QString IconFont::registeredFamily() {
    static const QString family = [] {
        const QResource resource(QStringLiteral(":/drovix/icons/MaterialIcons-Regular.ttf"));
        if (!resource.isValid()) return QString();
        // Stored uncompressed, the bytes are the program's read-only pages,
        // which Qt and FreeType then read in place.
        const QByteArray bytes =
                resource.compressionAlgorithm() == QResource::NoCompression
                        ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                        : resource.uncompressedData();
        const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(bytes));
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

}  // namespace drovix::controls
