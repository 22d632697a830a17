/*
 * Turns settings values into the text the window shows and into the patch a mode choice stores,
 * with no state kept between calls. The provider functions look ids up in kNewsProviders, and
 * newsProvidersHelp builds on enabledProviderLabels, so an id outside that table gets no label.
 * returnDisplayModePatch takes its id from shownPositionId, which keeps the stored choice and the
 * one the chooser shows in step. An unrecognised mode, scope or market string gets a default
 * wording instead of an error.
 */
#include "panels/settings/settings_rules.h"

#include <algorithm>

namespace drovix::panels::settings {
namespace {

const NewsProviderInfo* providerInfo(std::string_view id) {
    for (const auto& provider : kNewsProviders) {
        if (id == provider.id) return &provider;
    }
    return nullptr;
}

bool contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

std::optional<std::vector<std::string>> toggledNewsProviders(const std::vector<std::string>& enabled,
                                                              std::string_view id) {
    if (!providerInfo(id)) return std::nullopt;
    std::vector<std::string> next = enabled;
    if (contains(enabled, id)) {
        // Erases each occurrence, so a list holding the same id twice is emptied by one press and
        // yields nullopt too.
        std::erase(next, id);
        if (next.empty()) return std::nullopt;  // the last source stays on
    } else {
        next.emplace_back(id);
    }
    return next;
}

std::vector<std::string> enabledProviderLabels(const std::vector<std::string>& enabled) {
    std::vector<std::string> labels;
    for (const auto& provider : kNewsProviders) {
        if (contains(enabled, provider.id)) labels.emplace_back(provider.label);
    }
    return labels;
}

std::string newsProvidersHelp(const std::vector<std::string>& enabled) {
    const std::vector<std::string> labels = enabledProviderLabels(enabled);
    if (labels.size() >= 2) {
        std::string joined;
        // The separator depends on whether joined is still empty, so labels A and B give "A、B"
        // with no leading mark.
        for (const auto& label : labels) joined += (joined.empty() ? "" : "、") + label;
        return "合并" + joined + "快讯并按标题去重；某个来源失败时不会冒用其他来源。";
    }
    if (labels.size() == 1) {
        // The labels carry no ids, so the row is found again by its label; this relies on the
        // labels in kNewsProviders being distinct.
        for (const auto& provider : kNewsProviders) {
            if (labels.front() == provider.label) return provider.onlyHelp;
        }
    }
    return "请至少选择一个新闻源。";
}

std::string newsScopeHelp(bool holdingsOnly, const std::vector<std::string>& enabled) {
    if (!holdingsOnly) return "显示所选新闻源的全部财经快讯。";
    if (contains(enabled, "eastMoney")) return "轮询持仓个股新闻，并补充标题含持仓名称或代码的财经快讯。";
    return "仅保留已选新闻源中标题或正文包含持仓名称、代码的内容。";
}

std::string returnModeHelp(std::string_view mode) {
    if (mode == "selectedPosition") return "宠物数字、情绪动画和涨跌气泡只使用所选个股的今日涨跌幅。";
    if (mode == "holdingReturn") return "宠物数字、情绪动画和涨跌气泡使用已填持有数量和成本价的持仓的总持有收益率。";
    return "宠物数字、情绪动画和涨跌气泡使用全部持仓的加权收益率。";
}

std::string broadcastScopeHelp(std::string_view scope) {
    if (scope == "allJin10") return "播放金十数据的每条新快讯，消息可能非常频繁。";
    return "只播放金十标记为重要的事件，减少普通快讯打扰。";
}

std::string pushIntervalText(int minutes) { return "每 " + std::to_string(minutes) + " 分钟最多发 1 条"; }

std::optional<std::string> shownPositionId(const core::AppState& state) {
    const auto& chosen = state.preferences.returnDisplayPositionID;
    // The stored id can outlive its holding, so it counts only while findPosition still finds it.
    if (chosen && state.findPosition(*chosen)) return chosen;
    if (state.positions.empty()) return std::nullopt;
    return state.positions.front().id;
}

core::Json returnDisplayModePatch(const core::AppState& state, std::string_view mode) {
    // The id starts as null for each mode, so leaving the single mode clears the earlier choice.
    // Without holdings it stays null in the single mode as well.
    core::Json patch = {{"returnDisplayMode", mode}, {"returnDisplayPositionID", nullptr}};
    if (mode == "selectedPosition") {
        if (auto id = shownPositionId(state)) patch["returnDisplayPositionID"] = *id;
    }
    return patch;
}

std::string alpacaSectionStatus(std::optional<bool> configured) {
    // Presence is tested before the value, because reading an empty optional is undefined.
    if (!configured) return kAlpacaReading;
    return *configured ? kAlpacaConfigured : kAlpacaNotConfigured;
}

std::string statisticsNote(bool usageServiceConfigured) {
    const std::string what = usageServiceConfigured ? "每天首次启动会发送一次不含持仓内容的匿名统计事件。"
                                                    : "本程序不会发送任何统计事件。";
    return what + "你可以查看隐私政策和项目使用的第三方组件说明。";
}

OutputLine outputLine(std::string_view device, bool isHeadphones, bool headphonesOnly) {
    OutputLine line;
    line.headphones = isHeadphones;
    line.blocked = headphonesOnly && !isHeadphones;
    // headphonesOnly is tested first: without that restriction the verdict is the same with or
    // without headphones.
    const char* verdict = !headphonesOnly ? "始终播放" : isHeadphones ? "可以播报" : "等待耳机";
    line.text = std::string(device) + " · " + verdict;
    return line;
}

BubbleMarketStatus bubbleMarketStatus(std::string_view market, core::EpochMs now) {
    // Any value other than "us" is treated as the A-share market.
    const bool us = market == "us";
    // Only the US market has an overnight phase worth naming here.
    const core::Session session = core::marketSession(us ? "us" : "cn", now, us);
    return {std::string(us ? "美股" : "A股") + " · " + std::string(core::sessionLabel(session)),
            session == core::Session::Regular};
}

}  // namespace drovix::panels::settings
