/*
 * Converts between the texts of the trade form and a stored Trade, and builds the texts of a list
 * row. draftFor() fills the form, tradeFigures() parses it into numbers and a validity flag, and
 * tradeFromDraft() builds a Trade from those same figures, so what the form shows as valid is what
 * can be saved. Unreadable numbers travel as NaN, which fails each "greater than 0" test without a
 * separate error path. The functions keep no state between calls.
 */
#include "panels/trade_journal/trade_journal_rules.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "state/number_format.h"
#include "state/text_util.h"
#include "state/tone_colors.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {
namespace {

constexpr const char* kSpotColor = core::kStatusDoneColor;
constexpr const char* kFuturesColor = core::kStatusPendingColor;

// Two reasons give "突破、回踩"; an empty list gives the dash used for missing values in a row.
std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "、") + item;
    return out;
}

std::string storedNumberText(double value) {
    if (!std::isfinite(value)) return "-";
    std::string text = core::formatDecimal(value, 0, 6, false);
    return text;
}

}  // namespace

// "1,234.5" becomes 1234.5. Commas are dropped wherever they stand, so "1,2" reads as 12.
double parseTradeNumber(std::string_view text) {
    std::string cleaned;
    for (char c : text) {
        if (c != ',') cleaned.push_back(c);
    }
    cleaned = core::text::trim(cleaned);
    if (cleaned.empty()) return 0;
    std::string_view digits = cleaned;
    // std::from_chars does not accept a leading plus sign, so it is removed first. A lone "+" then
    // leaves nothing and ends as NaN.
    if (digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // The whole text must be used up: "12abc" stops at the "a" and is refused. The finite check is
    // needed because from_chars also reads "inf" and "nan" as numbers.
    if (digits.empty() || error != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

std::string tradeNumberText(std::optional<double> value) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!value || !(*value > 0) || !std::isfinite(*value)) return "";
    return core::formatDecimal(*value, 0, 4, false);
}

std::string limitTradeNote(std::string_view text) {
    QString note = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A text within the limit is returned with its own bytes, without a trip through UTF-16.
    if (note.size() <= kTradeNoteLimit) return std::string(text);
    qsizetype cut = kTradeNoteLimit;
    // With 249 plain characters and then an emoji, unit 250 is the first half of the pair; the cut
    // moves back to 249 and the emoji is dropped whole.
    if (note.at(cut - 1).isHighSurrogate()) --cut;
    return note.left(cut).toStdString();
}

// Counts in the same UTF-16 units as limitTradeNote(), so the counter and the cut agree.
int noteLength(std::string_view text) {
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size());
}

TradeDraft draftFor(const core::Trade* trade, const CalendarDate& today) {
    TradeDraft draft;
    if (!trade) {
        draft.date = dateText(today);
        return draft;
    }
    draft.date = dateText(readDate(trade->date, today));
    // A stored type other than "sell" opens as a buy, and below, a category other than "futures"
    // as spot, so the draft holds just the values the setters accept.
    draft.type = trade->type == "sell" ? "sell" : "buy";
    draft.category = trade->category == "futures" ? "futures" : "spot";
    draft.name = trade->name;
    draft.code = trade->symbol;
    // A trade without its own buy price borrows the general price, but only on its own side: a
    // sell at 12 with neither side price opens with "12" as sell price and an empty buy price.
    draft.buyPrice = tradeNumberText(trade->buyPrice ? trade->buyPrice
                                     : draft.type == "buy" ? std::optional<double>(trade->price)
                                                           : std::nullopt);
    draft.sellPrice = tradeNumberText(trade->sellPrice ? trade->sellPrice
                                      : draft.type == "sell" ? std::optional<double>(trade->price)
                                                             : std::nullopt);
    draft.quantity = tradeNumberText(trade->quantity);
    draft.note = trade->note;
    draft.entryReasons = trade->entryReasons;
    draft.exitReasons = trade->exitReasons;
    return draft;
}

// A buy at 10 with sell price 12.5 and quantity 100 gives price 10, amount 1000 and a reference
// profit of 250. The profit needs both prices and does not depend on the type.
TradeFigures tradeFigures(const TradeDraft& draft) {
    TradeFigures figures;
    figures.buy = parseTradeNumber(draft.buyPrice);
    figures.sell = parseTradeNumber(draft.sellPrice);
    figures.quantity = parseTradeNumber(draft.quantity);
    figures.price = draft.type == "sell" ? figures.sell : figures.buy;
    const double amount = figures.price * figures.quantity;
    // The stored figure falls back to 0, but the raw product is kept for the validity test below,
    // which must still see the overflow or NaN.
    figures.amount = std::isfinite(amount) ? amount : 0;
    if (figures.buy > 0 && figures.sell > 0 && figures.quantity > 0) {
        const double profit = (figures.sell - figures.buy) * figures.quantity;
        if (std::isfinite(profit)) figures.referenceProfit = profit;
    }
    // A product past the range of a double would be stored as null; such a
    // trade is refused like any other unusable figure.
    figures.valid = !core::text::trim(draft.name).empty() && figures.price > 0 && figures.quantity > 0 &&
                    std::isfinite(amount);
    return figures;
}

std::optional<core::Trade> tradeFromDraft(const TradeDraft& draft) {
    const TradeFigures figures = tradeFigures(draft);
    if (!figures.valid) return std::nullopt;
    core::Trade trade;
    trade.date = draft.date;
    trade.type = draft.type;
    trade.category = draft.category;
    trade.name = core::text::trim(draft.name);
    trade.symbol = core::text::normalizedSymbol(draft.code);
    trade.price = figures.price;
    // A price that is not positive stays unset instead of being stored as 0, so an empty field
    // means no price.
    if (figures.buy > 0) trade.buyPrice = figures.buy;
    if (figures.sell > 0) trade.sellPrice = figures.sell;
    trade.quantity = figures.quantity;
    trade.amount = figures.amount;
    // Trimmed before the cut, so outer spaces do not use up the limit.
    trade.note = limitTradeNote(core::text::trim(draft.note));
    // Reasons are stored for futures alone. The draft keeps them, so switching to spot and back
    // before saving loses nothing.
    if (draft.category == "futures") {
        trade.entryReasons = draft.entryReasons;
        trade.exitReasons = draft.exitReasons;
    }
    return trade;
}

std::string referenceProfitText(const TradeFigures& figures, std::string_view code) {
    if (!figures.referenceProfit) return "--";
    return core::compactAmount(*figures.referenceProfit, code, true);
}

std::vector<ReasonOption> reasonOptions(const std::vector<std::string>& presets,
                                        const std::vector<std::string>& selected) {
    auto isSelected = [&](const std::string& r) { return std::find(selected.begin(), selected.end(), r) != selected.end(); };
    std::vector<ReasonOption> options;
    for (const auto& preset : presets) options.push_back({preset, isSelected(preset)});
    for (const auto& reason : selected) {
        // The search covers options already appended as well as the presets, so a reason selected
        // twice gets one button.
        const bool listed = std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.label == reason; });
        if (!listed) options.push_back({reason, true});
    }
    return options;
}

void toggleReason(std::vector<std::string>& selected, const std::string& reason) {
    // std::erase returns how many entries it removed: none means the reason was not selected, so
    // it goes to the end, which keeps selection order.
    if (std::erase(selected, reason) == 0) selected.push_back(reason);
}

// False means the list is unchanged, which the caller uses to keep the typed text in its field.
bool addCustomReason(std::vector<std::string>& selected, std::string_view text) {
    const std::string reason = core::text::trim(text);
    if (reason.empty() || std::find(selected.begin(), selected.end(), reason) != selected.end()) return false;
    selected.push_back(reason);
    return true;
}

TradeRowView tradeRowView(const core::Trade& trade, const core::FigureLook& look) {
    TradeRowView row;
    row.id = trade.id;
    row.date = trade.date;
    const bool sell = trade.type == "sell";
    row.typeText = sell ? "卖出" : "买入";
    row.typeColor = look.color(sell ? -1 : 1);
    const bool spot = trade.category != "futures";
    row.categoryText = spot ? "现货" : "期货";
    row.categoryColor = spot ? kSpotColor : kFuturesColor;
    row.name = trade.name;
    row.symbol = trade.symbol;
    row.entryReasons = joined(trade.entryReasons);
    row.exitReasons = joined(trade.exitReasons);
    // A missing or non-finite price shows as "-" and skips look.money(), so it reads the same
    // under each look.
    auto price = [&look](const std::optional<double>& value) {
        return value && std::isfinite(*value) ? look.money(core::formatDecimal(*value, 2, 2, false)) : std::string("-");
    };
    row.buyPrice = price(trade.buyPrice);
    row.sellPrice = price(trade.sellPrice);
    // With the prices masked, the quantity alone would still tell the size.
    row.quantity = trade.quantity ? look.money(storedNumberText(*trade.quantity)) : "-";
    row.profit = "-";
    // A price of 0 counts as missing, which keeps a one-sided trade from showing its full value as
    // profit.
    if (trade.buyPrice && trade.sellPrice && *trade.buyPrice != 0 && *trade.sellPrice != 0) {
        const double profit = (*trade.sellPrice - *trade.buyPrice) * trade.quantity.value_or(0);
        // An overflowing result leaves the dash and the empty colour in place.
        if (std::isfinite(profit)) {
            row.profit = look.money(core::compactAmount(profit, trade.symbol, true));
            row.profitColor = look.color(profit);
        }
    }
    row.note = trade.note.empty() ? "-" : trade.note;
    return row;
}

}  // namespace drovix::panels
