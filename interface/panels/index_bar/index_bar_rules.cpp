#include "panels/index_bar/index_bar_rules.h"

#include <cmath>

#include <algorithm>

#include "state/number_format.h"
#include "state/text_util.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {

const std::vector<IndexGroup>& indexGroups() {
    static const std::vector<IndexGroup> groups = {
        {"A股指数",
         {{"SH000001", "上证指数"},
          {"SZ399001", "深证成指"},
          {"SZ399006", "创业板指"},
          {"SH000688", "科创50"},
          {"SH000300", "沪深300"},
          {"SH000905", "中证500"}}},
        {"美股", {{"USDJI", "道琼斯"}, {"USIXIC", "纳斯达克"}, {"USINX", "标普500"}, {"USQQQ", "纳指100 QQQ"}}},
        {"港股", {{"HKHSI", "恒生指数"}, {"HKHSTECH", "恒生科技"}}},
        {"日经", {{"SH513880", "日经225(ETF)"}}},
    };
    return groups;
}

bool isOnIndexBar(const core::AppState& state, std::string_view symbol) {
    const std::string wanted = core::text::normalizedSymbol(symbol);
    return std::any_of(state.indices.begin(), state.indices.end(), [&](const core::WatchIndex& index) {
        return core::text::normalizedSymbol(index.symbol) == wanted;
    });
}

std::string selectedHeading(std::size_t count) { return "已选 · " + std::to_string(count) + "（点勾去除）"; }

IndexCard indexCard(const core::WatchIndex& index, std::string_view priceColorStyle) {
    IndexCard card;
    card.name = index.name;
    card.price = index.price > 0 ? core::formatDecimal(index.price, 2, 2, false) : "--";
    // Index points and moves are the market's, not the user's: no masking,
    // only the colour style (and the quiet look's arrows).
    const core::FigureLook look{false, false, std::string(priceColorStyle)};
    const std::string amount = core::formatDecimal(std::abs(index.changeAmount), 2, 2, false);
    const bool fall = index.changeAmount < 0 && amount != "0.00";
    card.change = (look.quiet() ? (fall ? "▼" : "▲") : (fall ? "-" : "+")) + amount + " · " +
                  look.signedPercent(index.changePercent);
    card.color = look.color(index.changePercent);
    return card;
}

}  // namespace drovix::panels
