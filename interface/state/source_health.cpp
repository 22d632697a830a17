/*
 * Puts the sources' reported health into words, works out which sources the user's settings depend
 * on, and measures how long a source has been failing while its market trades. The watch keeps one
 * entry per failing source between looks; each look adds the time since the last one, and a
 * healthy report removes the entry. Counting goes on for every failing source, while only a
 * relied-on one can raise the notice.
 */
#include "state/source_health.h"

#include "state/market_calendar.h"

namespace drovix::core {
namespace {

std::string agoText(EpochMs elapsed) {
    // A success dated after `now` reads as 0 seconds ago. The divisions below round down, so 119
    // seconds is "1 分钟前".
    const EpochMs seconds = elapsed < 0 ? 0 : elapsed / 1000;
    if (seconds < 60) return std::to_string(seconds) + " 秒前";
    if (seconds < 3600) return std::to_string(seconds / 60) + " 分钟前";
    if (seconds < 86400) return std::to_string(seconds / 3600) + " 小时前";
    return std::to_string(seconds / 86400) + " 天前";
}

// Trading time counts while the market is open for trading proper: an
// outage over the lunch break or the night is no outage the user feels.
bool trading(const std::string& market, EpochMs instant) {
    // Every market other than "us" is judged by the mainland's session.
    return marketSession(market == "us" ? "us" : "cn", instant) == Session::Regular;
}

}  // namespace

std::string sourceStateText(const SourceHealth& health, EpochMs now) {
    if (health.state == "ok") {
        return health.lastSuccessAt ? "正常 · " + agoText(now - *health.lastSuccessAt) : std::string("正常");
    }
    if (health.state == "formatChanged") return "格式可能已变更";
    if (health.state == "failing") {
        // Without an HTTP status no answer came to report on, so the line speaks of the
        // connection.
        const std::string why = health.httpStatus ? "HTTP " + std::to_string(*health.httpStatus) : "连接失败";
        return "失败 · " + why + " · 连续 " + std::to_string(health.consecutiveFailures) + " 次";
    }
    return "尚未使用";
}

bool sourceLooksBroken(const SourceHealth& health) {
    return health.state == "failing" || health.state == "formatChanged";
}

std::set<std::string> reliedOnSources(const AppState& state) {
    std::set<std::string> relied;
    if (!state.positions.empty() || !state.indices.empty()) relied.insert("tencent-quote");
    const auto& chosen = state.preferences.newsProviders;
    const auto has = [&chosen](const char* id) {
        for (const auto& provider : chosen)
            if (provider == id) return true;
        return false;
    };
    if (has("clsTelegraph")) relied.insert("cls-telegraph");
    if (has("jin10Flash")) relied.insert("jin10-flash");
    if (has("sinaFinance")) relied.insert("sina-roll");
    if (has("eastMoney")) {
        relied.insert("eastmoney-fastnews");
        if (state.preferences.newsHoldingsOnly && !state.positions.empty()) relied.insert("eastmoney-search");
    }
    return relied;
}

std::optional<std::string> SourceOutageWatch::look(const std::vector<SourceHealth>& report,
                                                   const std::set<std::string>& reliedOn, EpochMs now) {
    std::optional<std::string> notice;
    for (const auto& health : report) {
        if (!sourceLooksBroken(health)) {
            // Removing the entry makes the next failure a fresh one that starts from 0.
            outages_.erase(health.source);
            continue;
        }
        // A first failure is entered with `now` as its last look and adds nothing yet: how long it
        // had been failing before is not known.
        auto [it, fresh] = outages_.try_emplace(health.source, Outage{0, now});
        auto& outage = it->second;
        // The time since the last look counts when the market trades at both
        // ends of it; the looks come every half minute, so little is lost.
        if (!fresh && now > outage.lastLook && trading(health.market, outage.lastLook) && trading(health.market, now))
            outage.counted += now - outage.lastLook;
        // This moves on outside trading too. Otherwise the first look after a break would find
        // trading at both ends and count the whole break.
        outage.lastLook = now;
        // The loop runs on after a notice is found, so the sources further down still get their
        // time counted.
        if (!notice && reliedOn.count(health.source) && outage.counted >= kSourceOutageNoticeMs)
            notice = health.label + "暂时无法获取";
    }
    return notice;
}

EpochMs SourceOutageWatch::failingTradingMs(const std::string& source) const {
    const auto it = outages_.find(source);
    // 0 means either that the source is not failing or that no trading time has been counted yet.
    return it == outages_.end() ? 0 : it->second.counted;
}

}  // namespace drovix::core
