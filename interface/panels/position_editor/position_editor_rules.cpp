/*
 * Reads typed quantity and cost price texts and derives both figures from a list of trades. The
 * two readers share one path that trims, parses and checks the range, and they differ only in
 * label, cap and validity check. The journal calculation filters the trades, puts them in date
 * order and replays them over a running quantity and average cost. No state is kept between calls,
 * and refusals come back as texts to show.
 */
#include "panels/position_editor/position_editor_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "state/number_format.h"
#include "state/text_util.h"

namespace drovix::panels {
namespace {

// Sells and buys of fractional fund units may leave rounding dust.
constexpr double kQuantityDust = 1e-9;

// from_chars takes no leading plus, so one is dropped here. The plus of "+-3" is kept on purpose:
// the parse then fails instead of reading -3.
std::optional<double> plainNumber(std::string_view text) {
    std::string_view digits = text;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses a partly read text, such as "1,000" after its 1. from_chars accepts
    // "inf" and "nan", hence the isfinite test.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

FigureInput readFigure(std::string_view text, const char* what, bool (*valid)(double), double cap,
                       const char* capText) {
    const std::string trimmed = core::text::trim(text);
    if (trimmed.empty()) return {};
    const auto value = plainNumber(trimmed);
    if (!value || *value <= 0) return {std::nullopt, std::string(what) + "须为大于 0 的数字"};
    if (*value > cap || !valid(*value)) return {std::nullopt, std::string(what) + "不能超过 " + capText};
    return {*value, {}};
}

std::string figureText(double value) { return core::formatDecimal(value, 0, 4, false); }

}  // namespace

FigureInput readQuantity(std::string_view text) {
    return readFigure(text, "持有数量", core::validQuantity, core::kMaxHoldingQuantity, "100 亿");
}

FigureInput readCostPrice(std::string_view text) {
    return readFigure(text, "成本价", core::validCostPrice, core::kMaxCostPrice, "1000 万");
}

JournalCost costFromJournal(const std::vector<core::Trade>& trades, std::string_view symbol) {
    const std::string wanted = core::text::normalizedSymbol(symbol);
    if (wanted.empty()) return {{}, {}, "请先填写证券代码"};
    // The journal is kept newest first; same-day trades keep their entry order.
    std::vector<const core::Trade*> used;
    for (auto it = trades.rbegin(); it != trades.rend(); ++it) {
        const core::Trade& trade = *it;
        if (trade.category != "spot" || core::text::normalizedSymbol(trade.symbol) != wanted) continue;
        if (trade.type != "buy" && trade.type != "sell") continue;
        if (!trade.quantity || !(*trade.quantity > 0) || !(trade.price > 0)) continue;
        used.push_back(&trade);
    }
    // Dates compare as text, which gives calendar order for the year-month-day form. The sort must
    // be stable to keep the order set up by the backward walk.
    std::stable_sort(used.begin(), used.end(),
                     [](const core::Trade* a, const core::Trade* b) { return a->date < b->date; });
    if (used.empty()) return {{}, {}, "交易记录中没有 " + wanted + " 的现货买卖（需有方向、数量和价格）"};

    double quantity = 0;
    double cost = 0;
    int buys = 0;
    int sells = 0;
    for (const auto* trade : used) {
        const double amount = *trade->quantity;
        if (trade->type == "buy") {
            // 100 at 10 and then 100 at 12 gives 2200 / 200 = 11. The filter let through only
            // amounts above 0, so the divisor is positive.
            cost = (cost * quantity + trade->price * amount) / (quantity + amount);
            quantity += amount;
            ++buys;
            continue;
        }
        if (amount > quantity + kQuantityDust) {
            return {{}, {},
                    "无法计算：" + trade->date + " 卖出 " + figureText(amount) + "，超过当时持有的 " +
                        figureText(quantity) + "，请检查交易记录"};
        }
        quantity = std::max(0.0, quantity - amount);
        // Setting both to exactly 0 lets the sold-out test below compare with ==, and a later buy
        // starts a fresh average.
        if (quantity <= kQuantityDust) {
            quantity = 0;
            cost = 0;
        }
        ++sells;
    }
    const std::string range = used.front()->date == used.back()->date
                                  ? used.front()->date
                                  : used.front()->date + " 至 " + used.back()->date;
    const std::string counted = std::to_string(buys) + " 笔买入、" + std::to_string(sells) + " 笔卖出（" + range + "）";
    if (quantity == 0) return {{}, {}, "按 " + counted + "计算已全部卖出，没有可填的持仓"};
    if (!core::validQuantity(quantity) || !core::validCostPrice(cost))
        return {{}, {}, "按 " + counted + "算出的数量或成本超出可填范围"};
    return {quantity, cost,
            "已按 " + counted + "计算：持有数量 " + figureText(quantity) + "，成本价 " + figureText(cost)};
}

}  // namespace drovix::panels
