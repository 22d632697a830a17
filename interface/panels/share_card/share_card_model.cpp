#include "panels/share_card/share_card_model.h"

#include "core/fx_rate_book.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/imported_sheets.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {

ShareCardModel::ShareCardModel(QObject* parent) : ShareCardModel(hostCalls(), core::nowEpochMs, parent) {}

ShareCardModel::ShareCardModel(HostCalls calls, std::function<core::EpochMs()> clock, QObject* parent)
    : QObject(parent), calls_(std::move(calls)), clock_(std::move(clock)) {
    connect(&link_, &StateLink::changed, this, &ShareCardModel::recompute);
    // An imported pet's sheet arrives after the first view asked for it.
    connect(&core::ImportedSheets::instance(), &core::ImportedSheets::sheetSettled, this, [this](const QString& id) {
        if (!card_.figures.pet.imported || id.toStdString() != card_.figures.pet.petId) return;
        card_.picture = loadShareCardPicture(card_.figures.pet, core::ImportedSheets::instance().cached(id));
        emit cardChanged();
    });
    recompute();
}

ShareCardModel::~ShareCardModel() { *alive_ = false; }

void ShareCardModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

void ShareCardModel::setShowAmount(bool on) {
    if (card_.showAmount == on) return;
    card_.showAmount = on;
    emit switchesChanged();
    emit cardChanged();
}

void ShareCardModel::setShowTopThree(bool on) {
    if (card_.showTopThree == on) return;
    card_.showTopThree = on;
    emit switchesChanged();
    emit cardChanged();
}

void ShareCardModel::reset() {
    setShowAmount(false);
    setShowTopThree(false);
    setFeedback({});
    // Each opening reads the picture anew: a sheet that failed to load
    // before, or a pet imported again, shows as it is now.
    card_.figures.pet = {};
    recompute();
}

void ShareCardModel::setGroupId(const QString& id) {
    if (id.toStdString() == groupId_) return;
    groupId_ = id.toStdString();
    emit switchesChanged();
    recompute();
}

void ShareCardModel::recompute() {
    ShareCardFigures figures = shareCardFigures(link_.state(), clock_(), core::FxRateBook::shared().rates(), groupId_);
    if (figures == card_.figures) return;
    if (figures.pet != card_.figures.pet) {
        const QImage* sheet = nullptr;
        if (figures.pet.imported) {
            const QString id = QString::fromStdString(figures.pet.petId);
            core::ImportedSheets::instance().ensure(id);
            sheet = core::ImportedSheets::instance().cached(id);
        }
        card_.picture = loadShareCardPicture(figures.pet, sheet);
    }
    card_.figures = std::move(figures);
    emit cardChanged();
}

Result<QByteArray> ShareCardModel::freshPng() {
    recompute();
    auto image = renderShareCard(card_);
    if (!image) return image.failure();
    return encodePng(image.value());
}

void ShareCardModel::share() {
    auto png = freshPng();
    if (!png || !shareSheet_) {
        setFeedback(kShareFailed);
        return;
    }
    const ShareRequest request{kShareTitle, kShareText, "啵啵鲸-晒收益-" + std::to_string(clock_()) + ".png",
                               png.value()};
    switch (shareSheet_(request)) {
        case ShareOutcome::Opened: setFeedback(kShareOpened); break;
        case ShareOutcome::Cancelled: break;  // the user changed their mind: nothing to report
        case ShareOutcome::Failed: setFeedback(kShareFailed); break;
    }
}

void ShareCardModel::copy() {
    auto png = freshPng();
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                         : nullptr;
    if (!png || !clipboard) {
        setFeedback(kCopyFailed);
        return;
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png.value());
    // Applications that do not read PNG bytes take the decoded image.
    data->setImageData(QImage::fromData(png.value(), "PNG"));
    clipboard->setMimeData(data);
    setFeedback(kCopyDone);
}

void ShareCardModel::save() {
    auto png = freshPng();
    if (!png || !calls_.saveShareCard) {
        setFeedback(kSaveFailed);
        return;
    }
    auto revealed = [this, alive = alive_](Status result) {
        if (*alive && !result) setFeedback(kSaveFailed);
    };
    auto saved = [this, alive = alive_, revealed](Result<std::string> path) {
        if (!*alive) return;
        if (!path) {
            setFeedback(kSaveFailed);
            return;
        }
        setFeedback(kSaveDone);
        if (calls_.revealInFileManager) calls_.revealInFileManager(*path, revealed);
    };
    calls_.saveShareCard(pngDataUrl(png.value()), saved);
}

void ShareCardModel::setFeedback(const QString& text) {
    if (feedback_ == text) return;
    feedback_ = text;
    emit feedbackChanged();
}

}  // namespace drovix::panels
