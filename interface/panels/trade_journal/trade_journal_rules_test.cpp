/*
 * Checks the rules behind the trade form and the trade list: reading typed numbers, turning a
 * draft into a stored trade, picking reasons, and showing rows. Most form cases start from the
 * intelBuy draft, change a field or two, then ask tradeFigures whether the draft is valid and
 * tradeFromDraft for the record, and the two must agree. The list case passes such records through
 * core::addTrade and reads them back with tradeRowView. Today's date is passed in, so no result
 * depends on the clock.
 */
#include "panels/trade_journal/trade_journal_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/state_actions.h"

namespace drovix::panels {
namespace {

const CalendarDate kToday{2026, 12, 14};

// A complete, valid buy. The spaces around the name and the lower-case code with its leading space
// let the tests see that tradeFromDraft trims both and upper-cases the code. Type and category
// stay as draftFor sets them when there is no trade to edit.
TradeDraft intelBuy() {
    TradeDraft draft = draftFor(nullptr, kToday);
    draft.name = " 英特尔 ";
    draft.code = " usintc";
    draft.buyPrice = "105.45";
    draft.sellPrice = "112.80";
    draft.quantity = "100";
    return draft;
}

TEST(TradeNumber, ParsesLikeTheFields) {
    struct Case {
        const char* text;
        double value;
    };
    // Thousands commas and outer spaces are dropped. Blank text reads as 0, not as an error, so a
    // caller that needs a value must also reject 0.
    for (const auto& c : {Case{"1,234.5", 1234.5}, Case{" 12 ", 12}, Case{"", 0}, Case{"  ", 0}, Case{"+3", 3},
                          Case{"-2", -2}, Case{"1e3", 1000}, Case{".5", 0.5}}) {
        EXPECT_EQ(parseTradeNumber(c.text), c.value) << c.text;
    }
    // "1e999" overflows a double, and "inf", "nan" and "0x10" are forms strtod would accept; all
    // must come back as NaN. NaN equals nothing, itself included, hence isnan in place of
    // EXPECT_EQ.
    for (const char* bad : {"abc", "12abc", "1.2.3", "1e999", "inf", "nan", "+", "0x10"}) {
        EXPECT_TRUE(std::isnan(parseTradeNumber(bad))) << bad;
    }
}

TEST(TradeNumber, InitialTextsDropTrailingZeros) {
    EXPECT_EQ(tradeNumberText(1.5), "1.5");
    EXPECT_EQ(tradeNumberText(105.45), "105.45");
    // Rounded to four decimals before trailing zeros go: 2.123456 becomes 2.1235.
    EXPECT_EQ(tradeNumberText(2.123456), "2.1235");
    EXPECT_EQ(tradeNumberText(100), "100");
    // Zero, negative and absent values all give empty text, so such a field starts blank.
    EXPECT_EQ(tradeNumberText(0), "");
    EXPECT_EQ(tradeNumberText(-3), "");
    EXPECT_EQ(tradeNumberText(std::nullopt), "");
}

TEST(TradeForm, ReferenceProfitValidityAndTheStoredTrade) {
    const TradeDraft draft = intelBuy();
    const auto figures = tradeFigures(draft);
    EXPECT_TRUE(figures.valid);
    // A buy's amount uses the buy price: 105.45 × 100 = 10545.
    EXPECT_DOUBLE_EQ(figures.amount, 10545);
    // (112.80 − 105.45) × 100 = 735. The code is passed as typed, with its leading space, and must
    // still lead to USD.
    EXPECT_EQ(referenceProfitText(figures, draft.code), "+735 USD");

    const auto trade = tradeFromDraft(draft);
    // Stops the test here if there is no trade, since the lines below dereference it.
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->date, "2026-12-14");
    EXPECT_EQ(trade->name, "英特尔");
    EXPECT_EQ(trade->symbol, "USINTC");
    EXPECT_EQ(trade->price, 105.45);
    EXPECT_EQ(trade->buyPrice, 105.45);
    EXPECT_EQ(trade->sellPrice, 112.8);
    EXPECT_EQ(trade->quantity, 100);
    EXPECT_TRUE(trade->entryReasons.empty());
}

TEST(TradeForm, InvalidWhileNameBlankOrOwnPriceOrQuantityUnusable) {
    // Each change is applied to a fresh valid draft, so a case fails for its own reason only and
    // cases do not add up.
    auto check = [](auto change) {
        TradeDraft draft = intelBuy();
        change(draft);
        EXPECT_FALSE(tradeFigures(draft).valid);
        EXPECT_FALSE(tradeFromDraft(draft));
    };
    check([](TradeDraft& d) { d.name = "   "; });
    check([](TradeDraft& d) { d.buyPrice = "abc"; });
    check([](TradeDraft& d) { d.buyPrice = ""; });
    check([](TradeDraft& d) { d.quantity = "0"; });
    check([](TradeDraft& d) { d.quantity = "-5"; });
    // The filled buy price does not replace a sell's own missing price.
    check([](TradeDraft& d) { d.type = "sell", d.sellPrice = ""; });
    // Finite on their own, but their product is not a number a record can hold.
    check([](TradeDraft& d) { d.buyPrice = "1e200", d.quantity = "1e200"; });

    TradeDraft huge = intelBuy();
    // About 1.05e13 in all, which a double holds easily: size alone does not make a trade invalid.
    huge.quantity = "99,999,999,999";
    EXPECT_TRUE(tradeFigures(huge).valid);
    TradeDraft unreadableSell = intelBuy();
    unreadableSell.sellPrice = "abc";
    EXPECT_TRUE(tradeFigures(unreadableSell).valid);  // a buy needs no sell price
    // Profit needs both prices, so the unreadable one turns the text into "--" although the trade
    // itself is valid.
    EXPECT_EQ(referenceProfitText(tradeFigures(unreadableSell), "USINTC"), "--");
}

TEST(TradeForm, SellWithOnlyASellPrice) {
    TradeDraft draft = draftFor(nullptr, kToday);
    draft.type = "sell";
    draft.name = "腾讯控股";
    draft.code = "hk00700";
    draft.sellPrice = "388.2";
    draft.quantity = "200";
    const auto trade = tradeFromDraft(draft);
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->price, 388.2);
    // A blank price is stored as absent, not as 0, which would turn the whole 388.2 × 200 into
    // profit. The form then shows "--" and the list "-".
    EXPECT_FALSE(trade->buyPrice);
    EXPECT_EQ(referenceProfitText(tradeFigures(draft), draft.code), "--");
    EXPECT_EQ(tradeRowView(*trade, core::FigureLook{}).profit, "-");
}

TEST(TradeForm, SpotTradesStoreNoReasonsAndNotesStopAt250) {
    TradeDraft draft = intelBuy();
    draft.category = "futures";
    toggleReason(draft.entryReasons, "突破");
    addCustomReason(draft.exitReasons, " 止损 ");
    EXPECT_EQ(tradeFromDraft(draft)->entryReasons, (std::vector<std::string>{"突破"}));
    // The draft keeps its reasons when the category changes; tradeFromDraft leaves them out of a
    // spot trade, so switching back to futures loses nothing.
    draft.category = "spot";
    EXPECT_TRUE(tradeFromDraft(draft)->entryReasons.empty());
    EXPECT_TRUE(tradeFromDraft(draft)->exitReasons.empty());

    std::string pasted;
    // Each character takes three bytes in UTF-8, so the limit of 250 must count characters, not
    // bytes.
    for (int i = 0; i < 300; ++i) pasted += "字";
    const std::string kept = limitTradeNote(pasted);
    EXPECT_EQ(noteLength(kept), 250);
    draft.note = pasted;
    EXPECT_EQ(noteLength(tradeFromDraft(draft)->note), 250);
    // A character outside the basic plane is never cut in half.
    std::string emoji(249, 'a');
    // The emoji takes two UTF-16 units, so 249 + 2 = 251 passes the limit and the whole emoji is
    // dropped, leaving 249 rather than half a pair.
    emoji += "😀";
    EXPECT_EQ(limitTradeNote(emoji), std::string(249, 'a'));
}

TEST(TradeForm, ReasonPickerListsPresetsThenOwnReasons) {
    std::vector<std::string> selected;
    toggleReason(selected, "回踩");
    EXPECT_TRUE(addCustomReason(selected, " 放量 "));
    // Compared after trimming, so the same word is refused the second time, as is a blank one.
    EXPECT_FALSE(addCustomReason(selected, "放量"));
    EXPECT_FALSE(addCustomReason(selected, "   "));
    const auto options = reasonOptions(kEntryReasonPresets, selected);
    // Four presets in their own order, then the one added reason at index 4. A selected preset is
    // marked in place, not listed twice.
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options[1].label, "回踩");
    EXPECT_TRUE(options[1].selected);
    EXPECT_EQ(options[4].label, "放量");
    toggleReason(selected, "回踩");
    EXPECT_EQ(selected, (std::vector<std::string>{"放量"}));
}

TEST(TradeForm, EditingStartsFromTheStoredTrade) {
    core::Trade trade;
    trade.id = "t1";
    trade.date = "2024-02-29";
    trade.type = "sell";
    trade.category = "futures";
    trade.name = "沪金";
    trade.symbol = "AU2406";
    trade.price = 480.5;
    trade.quantity = 1.5;
    const TradeDraft draft = draftFor(&trade, kToday);
    // The trade has only its own price, so that fills the field of its side, here the sell price,
    // and the other stays blank.
    EXPECT_EQ(draft.sellPrice, "480.5");
    EXPECT_EQ(draft.buyPrice, "");
    EXPECT_EQ(draft.quantity, "1.5");
    EXPECT_EQ(draft.date, "2024-02-29");
    // Not a day of any calendar, so the draft falls back to today.
    trade.date = "0000-00-00";
    EXPECT_EQ(draftFor(&trade, kToday).date, "2026-12-14");
}

TEST(TradeList, RowTextsAndTheSameDayOrder) {
    core::AppState state;
    auto first = *tradeFromDraft(intelBuy());
    auto second = first;
    second.name = "later";
    state = core::addTrade(state, first);
    state = core::addTrade(state, second);
    // On the same day the trade added last comes first, which puts the first one at index 1 below.
    EXPECT_EQ(state.trades[0].name, "later");

    const auto row = tradeRowView(state.trades[1], core::FigureLook{});
    EXPECT_EQ(row.typeText, "买入");
    EXPECT_EQ(row.typeColor, "#FF4650");
    EXPECT_EQ(row.categoryText, "现货");
    EXPECT_EQ(row.categoryColor, "#27EF91");
    EXPECT_EQ(row.buyPrice, "105.45");
    EXPECT_EQ(row.sellPrice, "112.80");
    EXPECT_EQ(row.quantity, "100");
    EXPECT_EQ(row.profit, "+735 USD");
    EXPECT_EQ(row.profitColor, "#FF4650");
    EXPECT_EQ(row.entryReasons, "-");
    EXPECT_EQ(row.note, "-");

    core::Trade futures = first;
    futures.type = "sell";
    futures.category = "futures";
    futures.entryReasons = {"突破", "回踩"};
    futures.sellPrice = 100;
    // This colour choice turns a loss red, where the default look paints a profit red. The colour
    // of the type text does not follow it: a sell here has the red a buy has above.
    const auto loss = tradeRowView(futures, core::FigureLook{false, false, "greenUpRedDown"});
    EXPECT_EQ(loss.typeColor, "#FF4650");
    EXPECT_EQ(loss.categoryText, "期货");
    EXPECT_EQ(loss.categoryColor, "#E7A744");
    EXPECT_EQ(loss.entryReasons, "突破、回踩");
    // (100 − 105.45) × 100 = −545.
    EXPECT_EQ(loss.profit, "-545 USD");
    EXPECT_EQ(loss.profitColor, "#FF4650");
}

}  // namespace
}  // namespace drovix::panels
