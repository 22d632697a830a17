// Imported pets' sprite sheets, fetched from the host once per pet and kept
// for the window's life. A failed fetch is not kept, so the next view asks
// again. QML sees the cache as the singleton `ImportedSheets`.
#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace drovix {
class Dispatcher;
}

namespace drovix::core {

// Decodes "data:image/webp;base64,…" (or any data URL of an image Qt reads).
std::optional<QImage> decodeSheetDataUrl(const std::string& dataUrl);

class ImportedSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ImportedSheets& instance();
    static ImportedSheets* create(QQmlEngine*, QJSEngine*);

    // The decoded sheet, or null while loading or after a failure.
    const QImage* cached(const QString& petId) const;
    // Asks the host unless the sheet is cached or already on its way. A view
    // calls this once when it starts showing a pet, so a failing pet is not
    // asked for again until a view shows it anew.
    void ensure(const QString& petId);

    // After a pet is imported again: its next view fetches the new sheet.
    Q_INVOKABLE void forget(const QString& petId);
    // After a restore: every imported pet may have another sheet now.
    void forgetAll();

    // Tests pass their own dispatcher; otherwise AppContext::current()'s.
    void setDispatcherForTesting(Dispatcher* dispatcher) { dispatcher_ = dispatcher; }

signals:
    // A fetch for this pet finished, successfully or not.
    void sheetSettled(const QString& petId);

private:
    explicit ImportedSheets(QObject* parent = nullptr);

    std::map<QString, QImage> sheets_;
    QSet<QString> inFlight_;
    std::map<QString, int> generation_;  // a forget() outdates fetches in flight
    Dispatcher* dispatcher_ = nullptr;
};

}  // namespace drovix::core
