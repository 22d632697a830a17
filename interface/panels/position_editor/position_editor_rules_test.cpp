/*
 * Checks how typed quantity and cost texts are read and how journal trades become a holding. A
 * table runs texts through the quantity reader, with a few spot checks for the cost price. The
 * journal tests build short trade lists with a helper, pass them in newest first as the
 * calculation expects, and compare the figures and the exact messages. The tests share no state.
 */
#include "panels/position_editor/position_editor_rules.h"

#include <gtest/gtest.h>

namespace drovix::panels {
namespace {

core::Trade trade(const char* date, const char* type, double price, std::optional<double> quantity,
                  const char* symbol = "SH600519", const char* category = "spot") {
    core::Trade t;
    // Two trades of one date and type get the same id, which is harmless here because the
    // calculation doesn't read ids.
    t.id = std::string(date) + type;
    t.date = date;
    t.type = std::string(type);
    t.category = category;
    t.symbol = symbol;
    t.price = price;
    t.quantity = quantity;
    return t;
}

TEST(HoldingCostInput, Table) {
    struct Case {
        const char* text;
        std::optional<double> quantity;
        const char* quantityRefusal;
    };
    // "1e11" parses and exceeds the cap of 1e10, so it gets the cap refusal. "1e400" doesn't fit a
    // double, so it fails as a number instead.
    const Case cases[] = {
        {"", std::nullopt, ""},
        {"  ", std::nullopt, ""},
        {"300", 300, ""},
        {"+12.5", 12.5, ""},
        {"0", std::nullopt, "持有数量须为大于 0 的数字"},
        {"-5", std::nullopt, "持有数量须为大于 0 的数字"},
        {"abc", std::nullopt, "持有数量须为大于 0 的数字"},
        {"1,000", std::nullopt, "持有数量须为大于 0 的数字"},
        {"1e11", std::nullopt, "持有数量不能超过 100 亿"},
        {"1e400", std::nullopt, "持有数量须为大于 0 的数字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readQuantity(c.text);
        EXPECT_EQ(read.figure, c.quantity);
        EXPECT_EQ(read.refusal, c.quantityRefusal);
    }
    EXPECT_TRUE(readCostPrice("").cleared());
    EXPECT_EQ(readCostPrice("1688.5").figure, 1688.5);
    EXPECT_EQ(readCostPrice("2e7").refusal, "成本价不能超过 1000 万");
    EXPECT_EQ(readCostPrice("0").refusal, "成本价须为大于 0 的数字");
}

TEST(CostFromJournal, MovingAverageOverBuysAndPartialSells) {
    // Newest first, as the journal keeps them; one trade of another symbol,
    // one option and one without a quantity are not used.
    const std::vector<core::Trade> trades = {
        trade("2026-03-05", "buy", 16, 100),
        trade("2026-03-04", "buy", 99, 100, "SZ000001"),
        trade("2026-03-03", "sell", 20, 150),
        trade("2026-03-02", "buy", 14, 100, "SH600519", "option"),
        trade("2026-03-02", "buy", 13, std::nullopt),
        trade("2026-03-02", "buy", 12, 100),
        trade("2026-03-01", "buy", 10, 100),
    };
    // The padded lower-case code must still find the SH600519 trades, as both sides are normalised
    // before they are compared.
    const auto cost = costFromJournal(trades, " sh600519 ");
    ASSERT_TRUE(cost.quantity && cost.costPrice) << cost.message;
    // 100 @ 10 + 100 @ 12 = 200 @ 11; sell 150 leaves 50 @ 11; buy 100 @ 16 = 150 @ 14.3333.
    EXPECT_DOUBLE_EQ(*cost.quantity, 150);
    // The average comes out of repeated divisions, so it is compared with a tolerance.
    EXPECT_NEAR(*cost.costPrice, (50 * 11.0 + 100 * 16.0) / 150, 1e-12);
    EXPECT_EQ(cost.message, "已按 3 笔买入、1 笔卖出（2026-03-01 至 2026-03-05）计算：持有数量 150，成本价 14.3333");
}

TEST(CostFromJournal, RefusesOverSellingSoldOutAndNoTrades) {
    const auto over = costFromJournal({trade("2026-03-02", "sell", 12, 150), trade("2026-03-01", "buy", 10, 100)},
                                      "SH600519");
    EXPECT_FALSE(over.quantity);
    EXPECT_EQ(over.message, "无法计算：2026-03-02 卖出 150，超过当时持有的 100，请检查交易记录");

    // A sell dated before its buy is over-selling too: order is by date.
    const auto early = costFromJournal({trade("2026-03-02", "buy", 10, 100), trade("2026-03-01", "sell", 12, 50)},
                                       "SH600519");
    EXPECT_FALSE(early.quantity);

    // Selling exactly what is held is no over-sell: it passes the check, brings the quantity to 0
    // and ends in the sold-out message.
    const auto soldOut = costFromJournal({trade("2026-03-02", "sell", 12, 100), trade("2026-03-01", "buy", 10, 100)},
                                         "SH600519");
    EXPECT_FALSE(soldOut.quantity);
    EXPECT_EQ(soldOut.message, "按 1 笔买入、1 笔卖出（2026-03-01 至 2026-03-02）计算已全部卖出，没有可填的持仓");

    const auto none = costFromJournal({trade("2026-03-01", "buy", 10, 100, "SZ000001")}, "SH600519");
    EXPECT_FALSE(none.quantity);
    EXPECT_EQ(none.message, "交易记录中没有 SH600519 的现货买卖（需有方向、数量和价格）");
    // An empty code is refused before the trades are looked at, so the message asks for the code
    // and doesn't report missing trades.
    EXPECT_EQ(costFromJournal({}, "").message, "请先填写证券代码");
}

}  // namespace
}  // namespace drovix::panels
