#include "core/figure_age.h"

#include <QDateTime>
#include <QString>

#include "core/returns_history.h"

namespace drovix::core {
namespace {

// Longer than any run of closed days the exchanges have.
constexpr int kCloseSearchDays = 14;

}  // namespace

std::optional<EpochMs> closeOfDay(std::string_view market, std::string_view dateKey) {
    const auto hours = marketHours(market, dateKey);
    if (!hours) return std::nullopt;
    return instantOfLocal(dateKey, hours->close, marketZone(market));
}

std::optional<EpochMs> latestClose(std::string_view market, EpochMs now) {
    const std::string today = zoneClock(now, marketZone(market)).dateKey;
    for (int back = 0; back <= kCloseSearchDays; ++back) {
        const auto close = closeOfDay(market, shiftDateKey(today, -back));
        if (close && *close <= now) return close;
    }
    return std::nullopt;
}

std::optional<EpochMs> instantOfIsoText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const QDateTime time = QDateTime::fromString(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), Qt::ISODateWithMs);
    if (!time.isValid()) return std::nullopt;
    return time.toMSecsSinceEpoch();
}

std::optional<EpochMs> figuresTakenAt(const MarketSnapshot& snapshot) {
    if (!snapshot.quotedAt.empty()) return instantOfIsoText(snapshot.quotedAt);
    const Session session = sessionFromName(snapshot.session);
    if (session == Session::Closed || session == Session::LunchBreak) return std::nullopt;
    return instantOfIsoText(snapshot.updatedAt);
}

}  // namespace drovix::core
