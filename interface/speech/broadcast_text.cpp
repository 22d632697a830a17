#include "speech/broadcast_text.h"

#include "state/account_groups.h"
#include "core/fx_rate_book.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>

#include "state/number_format.h"
#include "state/portfolio_returns.h"

namespace drovix::speech {
namespace {

std::string twoDecimals(double value) { return core::formatDecimal(value, 2, 2, false); }

// The first `count` characters (code points, so no character is split).
std::string leadingChars(const std::string& text, std::size_t count) {
    const QList<uint> chars = QString::fromStdString(text).toUcs4();
    if (static_cast<std::size_t>(chars.size()) <= count) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), static_cast<qsizetype>(count))
            .toStdString();
}

std::string joinSentences(const std::vector<std::string>& sentences) {
    std::string text;
    for (const auto& sentence : sentences) text += sentence + "。";
    return text;
}

}  // namespace

std::string moneyWords(double amount) {
    const double value = std::fabs(amount);
    if (value >= 100'000'000) return twoDecimals(value / 100'000'000) + "亿元";
    if (value >= 10'000) return twoDecimals(value / 10'000) + "万元";
    return core::formatDecimal(value, 0, 0, false) + "元";
}

std::vector<core::NewsItem> broadcastableNews(const core::AppState& state) {
    const bool all = state.preferences.broadcastNewsScope == "allJin10";
    std::vector<core::NewsItem> items;
    for (const auto& item : state.news) {
        if (item.id.rfind("jin10-", 0) != 0) continue;
        if (!all && !item.isImportant) continue;
        if (std::find(state.hiddenNewsIDs.begin(), state.hiddenNewsIDs.end(), item.id) != state.hiddenNewsIDs.end())
            continue;
        items.push_back(item);
    }
    // ISO-8601 texts in UTC (as the news poll stores them) sort as instants.
    std::stable_sort(items.begin(), items.end(),
                     [](const core::NewsItem& a, const core::NewsItem& b) { return a.publishedAt < b.publishedAt; });
    return items;
}

double dayProfitEstimate(const core::AppState& state) {
    // The pet's account, as the return spoken with it.
    return core::dayProfitEstimate(core::positionsInGroup(state, state.preferences.petGroupID), state.markets,
                                   state.preferences.includeUSInReturn, core::FxRateBook::shared().rates());
}

std::string broadcastText(const core::AppState& state, const BroadcastFigures& figures,
                          const std::vector<core::NewsItem>& items, bool withReturns) {
    std::vector<std::string> sentences;
    for (const auto& item : items)
        sentences.push_back("最新资讯，来源" + item.source + "，" + leadingChars(item.title, kTitleSpokenChars));
    if (!withReturns) return sentences.empty() ? std::string(kBroadcastIdlePrompt) : joinSentences(sentences);

    const double estimate = dayProfitEstimate(state);
    const core::FigureLook look = core::figureLookOf(state.preferences);
    if (estimate > 0.5)
        sentences.push_back("当前估算今日盈利" + look.money(moneyWords(estimate)));
    else if (estimate < -0.5)
        sentences.push_back("当前估算今日亏损" + look.money(moneyWords(estimate)));
    else
        sentences.push_back("当前估算今日盈亏接近零");

    const double givenBack = std::max(0.0, figures.profitHigh - estimate);
    const double pointsDown = std::max(0.0, figures.returnHigh - figures.currentReturn);
    if (givenBack >= 1) {
        std::string sentence = "较本次记录的收益高点回落" + look.money(moneyWords(givenBack));
        if (pointsDown >= 0.01) sentence += "，约" + look.percent(twoDecimals(pointsDown)) + "个百分点";
        sentences.push_back(std::move(sentence));
    } else {
        sentences.push_back("当前接近本次记录的收益高点");
    }
    return joinSentences(sentences);
}

std::string previewText(const core::AppState& state, double displayedReturn) {
    const double estimate = dayProfitEstimate(state);
    auto items = broadcastableNews(state);
    if (items.size() > 1) items.erase(items.begin(), items.end() - 1);
    return broadcastText(state, {displayedReturn, estimate, displayedReturn}, items,
                         state.preferences.broadcastReturnsEnabled);
}

}  // namespace drovix::speech
