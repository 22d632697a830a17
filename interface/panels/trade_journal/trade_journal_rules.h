// The trade editor's form: typed texts in, the derived figures, validity and
// the Trade to store out. Reasons are picked from presets or typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/number_format.h"
#include "panels/trade_journal/calendar_date.h"

namespace drovix::panels {

inline constexpr int kTradeNoteLimit = 250;
inline const std::vector<std::string> kEntryReasonPresets = {"突破", "回踩", "阻力反弹", "均线跟随"};
inline const std::vector<std::string> kExitReasonPresets = {"均线破位"};

// Commas removed and trimmed: empty reads as 0, anything but a finite decimal
// number as NaN.
double parseTradeNumber(std::string_view text);
// At most four decimals without trailing zeros; "" unless positive.
std::string tradeNumberText(std::optional<double> value);
// The first 250 UTF-16 units (what a text field counts), never splitting a
// surrogate pair.
std::string limitTradeNote(std::string_view text);
int noteLength(std::string_view text);

struct TradeDraft {
    std::string date;
    std::string type = "buy";
    std::string category = "spot";
    std::string name;
    std::string code;
    std::string buyPrice;
    std::string sellPrice;
    std::string quantity;
    std::string note;
    std::vector<std::string> entryReasons;
    std::vector<std::string> exitReasons;
};

// The form as it opens: empty for a new trade dated today, else the trade's
// own texts.
TradeDraft draftFor(const core::Trade* trade, const CalendarDate& today);

struct TradeFigures {
    double buy = 0;
    double sell = 0;
    double quantity = 0;
    double price = 0;  // buy for a buy, sell for a sell
    double amount = 0;
    std::optional<double> referenceProfit;
    bool valid = false;
};

TradeFigures tradeFigures(const TradeDraft& draft);

// The Trade to store, or none while the form is not valid. The id is left to
// the caller (kept on edit, given by addTrade on add).
std::optional<core::Trade> tradeFromDraft(const TradeDraft& draft);

// "--" without a reference profit, else "+735 USD" by the code's currency.
std::string referenceProfitText(const TradeFigures& figures, std::string_view code);

// A reason picker's buttons: presets first, then selected reasons that are not
// presets, in selection order.
struct ReasonOption {
    std::string label;
    bool selected = false;
};
std::vector<ReasonOption> reasonOptions(const std::vector<std::string>& presets,
                                        const std::vector<std::string>& selected);
void toggleReason(std::vector<std::string>& selected, const std::string& reason);
// Appends the trimmed text unless it is empty or already selected.
bool addCustomReason(std::vector<std::string>& selected, std::string_view text);

// The trade list's row texts.
struct TradeRowView {
    std::string id;
    std::string date;
    std::string typeText;
    std::string typeColor;
    std::string categoryText;
    std::string categoryColor;
    std::string name;
    std::string symbol;
    std::string entryReasons;
    std::string exitReasons;
    std::string buyPrice;
    std::string sellPrice;
    std::string quantity;
    std::string profit;
    std::string profitColor;  // empty: uncoloured
    std::string note;
};
TradeRowView tradeRowView(const core::Trade& trade, const core::FigureLook& look);

}  // namespace drovix::panels
