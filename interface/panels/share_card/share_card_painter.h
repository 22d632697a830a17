// The share card: a 540 × 660 poster of today's portfolio return with the
// user's pet, drawn at twice that size. Its figures and texts come from the
// AppState and the clock alone; the painter draws whatever it is given, so
// the dialog's preview, the clipboard copy and the saved file are one picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "state/pet_catalogue.h"
#include "state/portfolio_returns.h"
#include "host/commands/result.h"

namespace drovix::panels {

inline constexpr int kShareCardLogicalWidth = 540;
inline constexpr int kShareCardLogicalHeight = 660;
inline constexpr int kShareCardScale = 2;
inline constexpr int kShareCardWidth = kShareCardLogicalWidth * kShareCardScale;
inline constexpr int kShareCardHeight = kShareCardLogicalHeight * kShareCardScale;

// Cell size of an imported pet's sprite sheet.
inline constexpr int kSheetCellWidth = 192;
inline constexpr int kSheetCellHeight = 208;

struct ShareCardHolding {
    std::string name;
    std::string percent;  // "+1.20%"
    std::string color;    // tone of the holding's own change
    bool operator==(const ShareCardHolding&) const = default;
};

// Which picture shows the pet: a built-in pet's still image (an address below
// the asset root) or a cell of an imported pet's sprite sheet.
struct ShareCardPetPose {
    std::string petId;
    std::string action;
    bool imported = false;
    std::string imageAddress;  // built-in pets only
    std::string stillAddress;  // built-in pets only: the same pose drawn at twice the size
    core::SheetCell cell;      // imported pets only
    bool operator==(const ShareCardPetPose&) const = default;
};

struct ShareCardFigures {
    double returnPercent = 0;
    bool redTone = true;
    std::string toneColor;   // kRedTone or kGreenTone
    std::string returnText;  // "+1.20%"
    std::string slogan;
    std::string dateLine;    // "2026.03.09 星期一"
    std::string amountText;  // "+¥1,234.50", "¥0.00"; without the "¥" while a rate is missing
    std::vector<ShareCardHolding> topThree;
    ShareCardPetPose pet;
    bool operator==(const ShareCardFigures&) const = default;
};

// The pet's picture as loaded: for a sheet, the cell to cut from it.
struct ShareCardPicture {
    QImage image;
    std::optional<QRect> sheetCell;
};

// Everything the card shows.
struct ShareCard {
    ShareCardFigures figures;
    bool showAmount = false;
    bool showTopThree = false;
    ShareCardPicture picture;
};

// The whole portfolio's figures (never the pet's display mode or a debug
// override), dated by the local calendar day of `now`.
// Of one account's holdings when `groupId` is given; the date line then names
// the account, so a card never passes one account off as the whole.
ShareCardFigures shareCardFigures(const core::AppState& state, core::EpochMs now, const core::FxRates& rates = {},
                                  const std::string& groupId = {});

// "小牛出栏，今天吃大肉" … by the return; {pet name} filled in.
std::string shareCardSlogan(double returnPercent, const std::string& petName);

// The pose's picture: the built-in still image from the asset files, or the
// cell of `importedSheet`. Null image when it cannot be had: the card is then
// drawn without the pet.
ShareCardPicture loadShareCardPicture(const ShareCardPetPose& pose, const QImage* importedSheet);

// Paints the card in logical coordinates (0..540 × 0..660); the caller sets
// the painter's scale.
void paintShareCard(QPainter& painter, const ShareCard& card);

// Failure texts of drawing and encoding; the actions show their own texts.
inline constexpr char kCanvasUnavailable[] = "分享画布不可用";
inline constexpr char kCanvasContextFailed[] = "无法创建分享画布";
inline constexpr char kPngEncodingFailed[] = "图片生成失败";

// The card at 1080 × 1320 pixels.
Result<QImage> renderShareCard(const ShareCard& card);
Result<QByteArray> encodePng(const QImage& image);
// "data:image/png;base64,…", as the host's `save_share_card` takes it.
std::string pngDataUrl(const QByteArray& png);

}  // namespace drovix::panels
