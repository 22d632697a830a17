#include "core/imported_sheets.h"

#include <webp/decode.h>

#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"

namespace drovix::core {

std::optional<QImage> decodeSheetDataUrl(const std::string& dataUrl) {
    const auto comma = dataUrl.find(',');
    if (!dataUrl.starts_with("data:") || comma == std::string::npos) return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(dataUrl.substr(comma + 1)));
    if (bytes.isEmpty()) return std::nullopt;
    int width = 0;
    int height = 0;
    // Qt on Debian has no WebP image plugin, so the sheets are decoded here.
    if (uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()), &width, &height)) {
        QImage image(pixels, width, height, width * 4, QImage::Format_RGBA8888);
        QImage owned = image.copy();
        WebPFree(pixels);
        return owned;
    }
    QImage image;
    if (image.loadFromData(bytes)) return image;
    return std::nullopt;
}

ImportedSheets::ImportedSheets(QObject* parent) : QObject(parent) {}

ImportedSheets& ImportedSheets::instance() {
    static ImportedSheets* sheets = new ImportedSheets();  // lives as long as the windows
    return *sheets;
}

ImportedSheets* ImportedSheets::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

const QImage* ImportedSheets::cached(const QString& petId) const {
    auto it = sheets_.find(petId);
    return it == sheets_.end() ? nullptr : &it->second;
}

void ImportedSheets::forget(const QString& petId) {
    sheets_.erase(petId);
    inFlight_.remove(petId);
    ++generation_[petId];
    emit sheetSettled(petId);
}

void ImportedSheets::forgetAll() {
    QSet<QString> ids = inFlight_;
    for (const auto& [id, sheet] : sheets_) ids.insert(id);
    // Fetched afresh at once: the views showing them would not ask again.
    for (const QString& id : ids) {
        forget(id);
        ensure(id);
    }
}

void ImportedSheets::ensure(const QString& petId) {
    if (petId.isEmpty() || sheets_.contains(petId) || inFlight_.contains(petId)) return;
    Dispatcher* dispatcher = dispatcher_;
    if (!dispatcher) {
        if (AppContext* context = AppContext::current()) dispatcher = context->dispatcher;
    }
    if (!dispatcher) return;
    inFlight_.insert(petId);
    const int generation = generation_[petId];
    dispatcher->serve<std::string>(
        "load_imported_pet_sheet", &ServiceCalls::importedPetSheet,
        [this, petId, generation](Result<std::string> dataUrl) {
            if (generation_[petId] != generation) return;  // forgotten meanwhile
            inFlight_.remove(petId);
            if (dataUrl) {
                if (auto image = decodeSheetDataUrl(*dataUrl)) sheets_[petId] = std::move(*image);
            }
            emit sheetSettled(petId);
        },
        petId.toStdString());
}

}  // namespace drovix::core
