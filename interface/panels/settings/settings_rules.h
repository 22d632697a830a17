// The settings window's rules as plain functions of the state: which news
// providers a toggle leaves, the help lines under each block, what choosing a
// return display mode writes, the audio output line and the bubble market's
// status. The view-model only forwards them to the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"

namespace drovix::panels::settings {

struct SectionInfo {
    const char* id;
    const char* label;  // sidebar label and heading title
    const char* subtitle;
    const char* icon;   // a name from the controls' icon set
};
inline constexpr SectionInfo kSections[] = {
    {"market", "行情与持仓", "收益范围、颜色与行情源", "chart"},
    {"news", "资讯设置", "新闻、通知与语音播报", "news"},
    {"pet", "宠物反馈", "收益动画与头顶气泡", "pets"},
    {"privacy", "隐私与数据", "本机数据与第三方说明", "shield"},
};

struct NewsProviderInfo {
    const char* id;
    const char* label;
    const char* onlyHelp;  // the help line when it is the only provider
};
// In display order, which is also the order of every text naming them.
inline constexpr NewsProviderInfo kNewsProviders[] = {
    {"eastMoney", "东方财富", "只读取东方财富全球快讯，新闻链接保持东方财富来源。"},
    {"clsTelegraph", "财联社", "只读取财联社公开电报页并跳转财联社原文；公开发行前请确认内容授权。"},
    {"jin10Flash", "金十数据", "只读取金十数据公开快讯并跳转金十详情页；公开发行前请确认内容授权。"},
    {"sinaFinance", "新浪财经", "只读取新浪财经滚动资讯并跳转新浪财经原文。"},
};

inline constexpr int kNewsPushIntervals[] = {1, 5, 10, 15, 30, 60};

inline constexpr char kNoPositionsHint[] = "请先添加持仓，再选择需要展示收益的个股。";
inline constexpr char kJin10MissingWarning[] = "请先在上方新闻源中启用金十数据";
inline constexpr char kAlpacaReading[] = "正在读取 Alpaca 配置…";
inline constexpr char kAlpacaConfigured[] = "Alpaca 已配置，夜盘时自动使用免费 overnight 行情";
inline constexpr char kAlpacaNotConfigured[] = "未配置 Alpaca，夜盘将继续显示盘后最后价格";

// The provider list after the user pressed `id`: an enabled one is removed,
// a disabled one appended. Nothing (no write) when the press would leave the
// list empty or names no known provider.
std::optional<std::vector<std::string>> toggledNewsProviders(const std::vector<std::string>& enabled,
                                                              std::string_view id);

// The enabled providers' labels in display order, whatever order they were
// enabled in.
std::vector<std::string> enabledProviderLabels(const std::vector<std::string>& enabled);

std::string newsProvidersHelp(const std::vector<std::string>& enabled);
std::string newsScopeHelp(bool holdingsOnly, const std::vector<std::string>& enabled);
std::string returnModeHelp(std::string_view mode);
std::string broadcastScopeHelp(std::string_view scope);
// "每 5 分钟最多发 1 条"
std::string pushIntervalText(int minutes);

// The keys written when the user picks a return display mode: the single
// position mode keeps the chosen id, or takes the first holding's; the total
// mode clears it (null, which setPreferences removes).
core::Json returnDisplayModePatch(const core::AppState& state, std::string_view mode);

// The holding the position chooser shows: the stored id when it names one,
// else the first holding; none without holdings.
std::optional<std::string> shownPositionId(const core::AppState& state);

// Market section status line from the credential query's answer; none while
// the query is out. A failed query reads as not configured.
std::string alpacaSectionStatus(std::optional<bool> configured);

// The privacy card's note: the daily statistics event is promised only when a
// usage service is there to receive it.
std::string statisticsNote(bool usageServiceConfigured);

struct OutputLine {
    std::string text;          // "{device} · 可以播报" …
    bool blocked = false;      // headphones required and none present: no preview
    bool headphones = false;   // which icon
};
OutputLine outputLine(std::string_view device, bool isHeadphones, bool headphonesOnly);

struct BubbleMarketStatus {
    std::string text;  // "A股 · 已开市"
    bool regular = false;
};
BubbleMarketStatus bubbleMarketStatus(std::string_view market, core::EpochMs now);

}  // namespace drovix::panels::settings
