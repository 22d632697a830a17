// drovix-ui-gallery OUTDIR [LAUNCHER [SCENE-PREFIX]]
//
// Puts every view of the program on screen with a fixed sample state and
// quotes served on the loopback interface, and saves each as a PNG in OUTDIR,
// so a person can look at the windows and dialogs as a user would. Each scene
// starts tazzle-e2e afresh with its own stored state and drives it through
// the launcher's standard-input commands. Run it through tools/ui-gallery.sh,
// which provides the display and the session bus.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/app_state_codec.h"
#include "state/market_calendar.h"
#include "host/testing/loopback_server.h"
#include "host/testing/program_process.h"

namespace {

using drovix::core::AppState;

// ---- the sample state --------------------------------------------------

struct SampleHolding {
    const char* id;
    const char* name;
    const char* symbol;
    double value;
    // Zero means that no quote is served for this holding, so its row never gets a price.
    double price;
    // In percent of the previous close, so 1.02 means 1.02 %. The change amount and the minute
    // curve's starting price are both worked out from it.
    double changePercent;
};

// The order matters. The last entry is the one without a price and receives the manual figure in
// sampleState, and the cost scene picks holdings by index. The scene steps also name several of
// these ids and the trade ids below, so a change here has to be carried over there.
const std::vector<SampleHolding> kHoldings = {
    {"position-sh600519", "贵州茅台", "SH600519", 52000, 1700.00, 1.02},
    {"position-sz300750", "宁德时代", "SZ300750", 38000, 250.00, -2.00},
    {"position-hk00700", "腾讯控股", "HK00700", 26000, 480.00, 3.00},
    {"position-sh510300", "沪深300ETF", "SH510300", 21000, 3.912, 0.36},
    {"position-sz000858", "五粮液", "SZ000858", 15500, 142.35, -0.85},
    {"position-hk09988", "阿里巴巴-W", "HK09988", 12000, 86.40, 1.75},
    {"position-usaapl", "苹果", "USAAPL", 18000, 231.50, 0.71},
    {"position-sh601318", "中国平安", "SH601318", 9800, 0, 0},
};

// Builds the same holdings, alert and trades for each caller; greenUp changes nothing but the
// colour preference, so the two sets of pictures can be compared directly.
AppState sampleState(bool greenUp) {
    AppState state;
    for (const auto& holding : kHoldings) state.positions.push_back({holding.id, holding.name, holding.symbol, holding.value, {}});
    // One holding without a served quote keeps its manual figure.
    state.positions.back().manualChangePercent = -0.42;

    drovix::core::PriceAlert alert;
    alert.positionID = "position-sh600519";
    // The limits enclose the served price of 1700, so the sample price crosses neither of them.
    alert.lowerPrice = 1650;
    alert.upperPrice = 1750;
    alert.isEnabled = true;
    // The map key and the alert's own positionID have to be the same holding id.
    state.priceAlerts[alert.positionID] = alert;

    auto trade = [](const char* id, const char* date, const char* type, const char* name, const char* symbol,
                    double price, double quantity, const char* note) {
        drovix::core::Trade t;
        t.id = id;
        t.date = date;
        t.type = type;
        t.name = name;
        t.symbol = symbol;
        t.price = price;
        // The price is stored twice: once as the general price and once on the side the trade
        // belongs to. The other side's field is left unset.
        if (std::string(type) == "buy") t.buyPrice = price;
        else t.sellPrice = price;
        t.quantity = quantity;
        // Derived, so that it agrees with the other two figures: 1650 times 20 gives 33000 for the
        // first trade.
        t.amount = price * quantity;
        t.note = note;
        return t;
    };
    state.trades.push_back(trade("trade-1", "2026-12-01", "buy", "贵州茅台", "SH600519", 1650, 20, "回调到年线附近分批买入"));
    state.trades.push_back(trade("trade-2", "2026-12-08", "sell", "宁德时代", "SZ300750", 262.5, 100, "跌破五日线止盈一半"));
    // The trade with neither a note nor reasons, so the list also shows a row with those left
    // empty.
    state.trades.push_back(trade("trade-3", "2026-12-11", "buy", "腾讯控股", "HK00700", 468, 200, ""));
    state.trades[0].entryReasons = {"技术面"};
    state.trades[1].exitReasons = {"止盈"};
    if (greenUp) state.preferences.priceColorStyle = "greenUpRedDown";
    return state;
}

// The text of the state file: one object with the whole state under a single key. Gallery::run
// writes it into the data folder before the launcher starts.
std::string storedRecord(const AppState& state) {
    return nlohmann::json{{"drovix-state-v1", drovix::core::toJson(state)}}.dump();
}

// ---- the served quotes -------------------------------------------------

// Held only in the screenshot-import scene, served at a price that fits its
// quantity and cost there.
const SampleHolding kImportHeld = {"position-sz159941", "纳指ETF", "SZ159941", 130000, 1.30, 1.341};

const SampleHolding* holdingForCode(const std::string& code) {
    for (const auto& holding : kHoldings) {
        std::string lower = holding.symbol;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == code) return &holding;
    }
    return code == "sz159941" ? &kImportHeld : nullptr;
}

// One bar of the served K-lines.
struct GalleryBar {
    QDate date;
    double open, high, low, close, volume;
};

std::vector<GalleryBar> galleryBars(const std::string& code, const std::string& period);

// Tencent's short quote lines for every code asked for: holdings at their
// sample prices, anything else (the index bar) at a made-up level.
std::string quoteBody(const std::string& path) {
    std::string list = path.substr(path.find('=') + 1);
    std::string body;
    size_t start = 0;
    int index = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string code = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        if (code.size() < 3) continue;
        const std::string bare = code.rfind("s_", 0) == 0 ? code.substr(2) : code;
        double price = 3300 + 420 * index;
        double percent = index % 2 ? -0.64 : 1.01;
        if (const auto* holding = holdingForCode(bare)) {
            if (holding->price <= 0) continue;
            price = holding->price;
            percent = holding->changePercent;
        } else if (bare == "sh000300") {
            // The index the detail scene holds: at the level its K-lines end on.
            price = galleryBars(bare, "day").back().close;
        }
        ++index;
        const double change = price * percent / (100 + percent);
        char line[256];
        std::snprintf(line, sizeof line, "v_%s=\"1~%s~%s~%.3f~%.3f~%.2f~1000~2000~~9000~GP-A~\";\n", code.c_str(),
                      bare.c_str(), bare.substr(2).c_str(), price, change, percent);
        body += line;
    }
    return body;
}

// The day the served minutes belong to, which a scene may move off the
// sample Monday; the server's threads read it while the scene runs.
struct MinuteDay {
    std::mutex mutex;
    std::string date = "20261214";
};

// 240 one-minute prices drifting from the previous close to the last price,
// on `date` ("20261214").
std::string minuteBody(const std::string& code, const std::string& date) {
    const auto* holding = holdingForCode(code);
    const double last = holding && holding->price > 0 ? holding->price : 100;
    const double previous = last / (1 + (holding ? holding->changePercent : 0) / 100);
    nlohmann::json minutes = nlohmann::json::array();
    // Volume and turnover summed from the open, as the service writes them;
    // A-shares count lots of 100 shares.
    const bool lots = code.rfind("sh", 0) == 0 || code.rfind("sz", 0) == 0;
    double volume = 0, amount = 0;
    for (int i = 0; i < 240; ++i) {
        const double t = i / 239.0;
        const double wave = std::sin(t * 9.0) * 0.004 * last + std::sin(t * 31.0) * 0.0015 * last;
        const double price = previous + (last - previous) * t + wave * (1 - t);
        // A US morning runs on without a lunch break.
        const int minute = i < 120 || code.rfind("us", 0) == 0 ? 9 * 60 + 30 + i : 13 * 60 + (i - 120);
        const double traded = 60 + 40 * std::abs(std::sin(i * 0.37)) + (i < 15 || i > 225 ? 120 : 0);
        volume += traded;
        amount += traded * (price * (1 + std::sin(i * 1.3) * 0.0004)) * (lots ? 100 : 1);
        char line[96];
        std::snprintf(line, sizeof line, "%02d%02d %.3f %.0f %.2f", minute / 60, minute % 60, price, volume, amount);
        minutes.push_back(line);
    }
    return nlohmann::json{{"code", 0}, {"data", {{code, {{"data", {{"data", minutes}, {"date", date}}}}}}}}
        .dump();
}

// ---- the served K-lines -------------------------------------------------

// 1,500 trading days of one symbol ending on the last weekday of 2026, a
// steady random walk that ends at the holding's sample price; week and month
// bars are made from them, dated by their last day, as the service dates its own.
std::vector<GalleryBar> galleryBars(const std::string& code, const std::string& period) {
    const auto* holding = holdingForCode(code);
    const double last = holding && holding->price > 0 ? holding->price : 3300;
    std::vector<QDate> dates;
    for (QDate d(2026, 12, 31); dates.size() < 1500; d = d.addDays(-1))
        if (d.dayOfWeek() <= 5) dates.push_back(d);
    std::reverse(dates.begin(), dates.end());
    std::vector<double> steps(dates.size());
    unsigned seed = 7;
    for (char c : code) seed = seed * 31 + static_cast<unsigned char>(c);
    for (auto& step : steps) {
        seed = seed * 1103515245 + 12345;
        step = (static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0) * 0.018;
    }
    std::vector<GalleryBar> days(dates.size());
    double close = last;
    for (std::size_t k = dates.size(); k-- > 0;) {
        const double open = close / (1 + steps[k]);
        const double spread = std::abs(std::sin(k * 0.7)) * 0.012 + 0.004;
        days[k] = {dates[k], open, std::max(open, close) * (1 + spread), std::min(open, close) * (1 - spread), close,
                   20000 + 15000 * std::abs(std::sin(k * 0.21)) + 30000 * std::abs(steps[k]) * 40};
        close = open * (1 + std::sin(k * 0.05) * 0.001);
    }
    if (period == "day") return days;
    std::vector<GalleryBar> out;
    for (const auto& day : days) {
        const bool same = !out.empty() && (period == "week" ? out.back().date.weekNumber() == day.date.weekNumber() &&
                                                                  out.back().date.daysTo(day.date) < 7
                                                            : out.back().date.month() == day.date.month() &&
                                                                  out.back().date.year() == day.date.year());
        if (!same) {
            out.push_back(day);
            continue;
        }
        auto& bar = out.back();
        bar.date = day.date;
        bar.high = std::max(bar.high, day.high);
        bar.low = std::min(bar.low, day.low);
        bar.close = day.close;
        bar.volume += day.volume;
    }
    return out;
}

// The close the served day bars give a date: trades of the sample sit on it.
double galleryClose(const char* symbol, const char* date) {
    std::string code = symbol;
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& bar : galleryBars(code, "day"))
        if (bar.date == QDate::fromString(date, Qt::ISODate)) return std::round(bar.close * 100) / 100;
    return 0;
}

// Tencent's answer for param=CODE,PERIOD,,END,COUNT,qfq: rows [date, open,
// close, high, low, volume] under qfqPERIOD (an index: PERIOD).
std::string klineBody(const std::string& param) {
    QStringList parts = QString::fromStdString(param).split(',');
    if (parts.size() < 6) return R"({"code":-1,"msg":"param error","data":[]})";
    const std::string asked = parts[0].toStdString();
    std::string code = asked;
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string period = parts[1].toStdString();
    const QDate end = QDate::fromString(parts[3], Qt::ISODate);
    const int count = parts[4].toInt();
    const auto bars = galleryBars(code, period);
    nlohmann::json rows = nlohmann::json::array();
    std::vector<const GalleryBar*> kept;
    for (const auto& bar : bars)
        if (!end.isValid() || bar.date <= end) kept.push_back(&bar);
    const std::size_t from = kept.size() > static_cast<std::size_t>(count) ? kept.size() - count : 0;
    auto cell = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", v);
        return std::string(text);
    };
    for (std::size_t i = from; i < kept.size(); ++i)
        rows.push_back({kept[i]->date.toString(Qt::ISODate).toStdString(), cell(kept[i]->open), cell(kept[i]->close),
                        cell(kept[i]->high), cell(kept[i]->low), cell(kept[i]->volume)});
    const bool index = code.rfind("sh000", 0) == 0 || code.rfind("sz399", 0) == 0;
    return nlohmann::json{{"code", 0}, {"msg", ""},
                          {"data", {{asked, {{(index ? "" : "qfq") + period, rows}, {"qt", nlohmann::json::object()}}}}}}
        .dump();
}

void serveQuotes(drovix::testing::LoopbackServer& server, std::shared_ptr<MinuteDay> minuteDay) {
    server.http().Get(R"(/appstock/app/(hk|us)?fqkline/get)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(klineBody(req.get_param_value("param")), "application/json");
    });
    server.http().Get(R"(/q=.*)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(quoteBody(req.path), "text/plain; charset=GBK");
    });
    server.http().Get("/appstock/app/minute/query", [minuteDay](const httplib::Request& req, httplib::Response& res) {
        std::string date;
        {
            std::lock_guard lock(minuteDay->mutex);
            date = minuteDay->date;
        }
        res.set_content(minuteBody(req.get_param_value("code"), date), "application/json");
    });
    // The quote service's search box: a few listed names for any query.
    server.http().Get("/s3/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("v_hint=\"sh~600519~\\u8d35\\u5dde\\u8305\\u53f0~gzmt~GP-A^"
                        "sz~000858~\\u4e94\\u7cae\\u6db2~wly~GP-A^"
                        "hk~00700~\\u817e\\u8baf\\u63a7\\u80a1~txkg~GP^"
                        "sh~601318~\\u4e2d\\u56fd\\u5e73\\u5b89~zgpa~GP-A\"",
                        "text/plain; charset=GBK");
    });
    // Exchange rates on the same Sina endpoint, as its quote lines give them.
    server.http().Get(R"(/list=fx_.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("var hq_str_fx_susdcny=\"15:58:03,7.1168,7.1172,7.1245,62,7.1230,7.1290,7.1120,7.1170,"
                        "CNY,-0.1053,-0.0075,0.0237,CFETS,0,0,,2026-12-14\";\n"
                        "var hq_str_fx_shkdcny=\"15:58:01,0.91436,0.91462,0.91520,40,0.91500,0.91580,0.91390,"
                        "0.91449,CNY,-0.0776,-0.0007,0.0208,CFETS,0,0,,2026-12-14\";\n",
                        "text/plain; charset=GBK");
    });
    server.http().Get(R"(/list=gb_(\w+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::string ticker = req.matches[1];
        res.set_content("var hq_str_gb_" + ticker + "=\"Apple,231.5000,0.71,2026-12-14 09:35:12,1.6300,229.00,"
                        "232.10,228.80,260.10,164.08,12345678,45678901,0,0.00,,,,,,,Dec 14 09:35AM EST,229.87,0.00,"
                        "0.00,0.00,0.00\";\n", "text/plain; charset=GBK");
    });
}

// The flash news service: a few stories published minutes to a day ago, so
// the popover's news card shows its relative times.
void serveNews(drovix::testing::LoopbackServer& server) {
    server.http().Get("/get_flash_list", [](const httplib::Request&, httplib::Response& res) {
        const struct {
            // The popover scene hides story 901 by the name "jin10-901", so that number has to
            // stay in step with its steps.
            int id;
            long long minutesAgo;
            bool important;
            const char* title;
        } stories[] = {
            {901, 3, true, "央行今日开展1200亿元7天期逆回购操作，中标利率持平，单日净投放资金800亿元"},
            {902, 42, false, "贵州茅台：前三季度营收同比增长16%，直营渠道占比继续提升"},
            {903, 5 * 60, false, "港股科技指数午后拉升，腾讯控股涨超3%"},
            {904, 26 * 60, false, "宁德时代发布新一代储能电池，能量密度提升约20%"},
            {905, 30 * 60, false, "沪深两市成交额连续第三个交易日突破1.5万亿元"},
        };
        // Read on each request, not once at the start, so the first story is three minutes old
        // however late in the run a scene asks for it.
        const long long now = QDateTime::currentMSecsSinceEpoch();
        nlohmann::json data = nlohmann::json::array();
        for (const auto& story : stories)
            data.push_back({{"id", story.id},
                            {"time", std::to_string(now - story.minutesAgo * 60'000)},
                            {"important", story.important ? 1 : 0},
                            {"data", {{"content", story.title}}}});
        res.set_content(nlohmann::json{{"data", data}}.dump(), "application/json");
    });
}

// The other news sources and the US fallbacks, each in its 2026 shape, so
// the sources' health reads well everywhere unless a scene moves one away.
void serveSources(drovix::testing::LoopbackServer& server) {
    const auto json = [](const char* body) {
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    server.http().Get("/v1/roll/get_roll_list",
                      json(R"({"errno":0,"data":{"roll_data":[{"id":1,"ctime":1798848000,"level":"B",)"
                           R"("title":"财联社电报","brief":"","content":""}]}})"));
    server.http().Get("/comm/web/getFastNewsList",
                      json(R"({"code":"1","data":{"fastNewsList":[{"code":"1","title":"东方财富快讯",)"
                           R"("showTime":"2027-01-02 09:30:00"}]}})"));
    server.http().Get("/api/roll/get", json(R"({"result":{"data":[{"docid":"d","title":"新浪财经",)"
                                            R"("url":"https://finance.sina.com.cn/1"}]}})"));
    server.http().Get("/search/jsonp", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"(cb({"result":{"cmsArticleWebOld":[{"title":"贵州茅台","mediaName":"东方财富网","code":"1"}]}}))",
                        "application/javascript");
    });
    server.http().Get(R"(/v8/finance/chart/(\w+))",
                      json(R"({"chart":{"result":[{"meta":{"regularMarketPrice":231.5,"chartPreviousClose":229.87}}]}})"));
    server.http().Get(R"(/api/quote/(\w+)/info)",
                      json(R"({"data":{"primaryData":{"lastSalePrice":"$231.50","netChange":"+1.63",)"
                           R"("percentageChange":"+0.71%"}}})"));
}

// The fund services. Funds of the evening scene answer with the day's
// published value (dated today in Beijing, so it counts at any hour); every
// other fund's answer is held back past the request's time limit, so the
// panel keeps showing the figures stored for it while the pictures are taken.
void serveFunds(drovix::testing::LoopbackServer& server) {
    auto beijingToday = [] {
        return QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date().toString("yyyy-MM-dd").toStdString();
    };
    // The platform's batch: the evening scene's funds published today, with
    // no estimate (an active fund's and a money-market fund's rows).
    server.http().Get("/mm/newCore/FundValuationLast", [beijingToday](const httplib::Request& req, httplib::Response& res) {
        const std::string codes = req.get_param_value("FCODES");
        if (codes.find("005827") == std::string::npos && codes.find("000009") == std::string::npos) {
            QThread::sleep(9);
            res.status = 404;
            return;
        }
        res.set_content(R"({"success":true,"errorCode":0,"data":[)"
                        R"({"FCODE":"005827","SHORTNAME":"易方达蓝筹精选混合","GSZ":null,"GSZZL":null,"GZTIME":null,"NAV":1.8451,"PDATE":")" +
                            beijingToday() +
                            R"("},{"FCODE":"000009","SHORTNAME":"易方达天天理财货币A","GSZ":null,"GSZZL":null,"GZTIME":null,"NAV":1.0123,"PDATE":")" +
                            beijingToday() + R"("}]})",
                        "application/json");
    });
    server.http().Get("/f10/lsjz", [beijingToday](const httplib::Request& req, httplib::Response& res) {
        const std::string code = req.get_param_value("fundCode");
        // The page's history: twenty published values a page, newest first, ten pages.
        if (req.get_param_value("pageSize") == "20") {
            const int page = std::max(1, std::atoi(req.get_param_value("pageIndex").c_str()));
            nlohmann::json list = nlohmann::json::array();
            int n = 0;
            for (QDate d(2026, 12, 31); page <= 10 && list.size() < 20; d = d.addDays(-1)) {
                if (d.dayOfWeek() > 5) continue;
                if (n++ < (page - 1) * 20) continue;
                const double level = code == "161725" ? 0.8382 : 1.8451;
                const double value = level * (1 - n * 0.00065 + std::sin(n * 0.3) * 0.0135);
                char text[16];
                std::snprintf(text, sizeof text, "%.4f", value);
                list.push_back({{"FSRQ", d.toString(Qt::ISODate).toStdString()}, {"DWJZ", text}, {"LJJZ", ""},
                                {"JZZZL", "0.10"}});
            }
            res.set_content(nlohmann::json{{"Data", {{"LSJZList", list}}}, {"ErrCode", 0}, {"PageSize", 20},
                                           {"PageIndex", page}}.dump(),
                            "application/json");
            return;
        }
        const char* value = code == "005827" ? "1.8451" : code == "000009" ? "1.0123" : nullptr;
        if (!value) {
            QThread::sleep(9);
            res.status = 404;
            return;
        }
        const char* change = code == "005827" ? "1.21" : "0.01";
        res.set_content(R"({"Data":{"LSJZList":[{"FSRQ":")" + beijingToday() + R"(","DWJZ":")" + value +
                            R"(","LJJZ":"","SDATE":null,"ACTUALSYI":"","NAVTYPE":"1","JZZZL":")" + change +
                            R"("}]},"ErrCode":0,"ErrMsg":null,"TotalCount":1,"PageSize":5,"PageIndex":1})",
                        "application/json");
    });
}

// The sample holdings with stored snapshots, so a scene shows figures before
// (or without) its first cycle, plus off-exchange funds.
AppState withFunds(AppState state,
                   const std::vector<std::pair<drovix::core::Position, drovix::core::MarketSnapshot>>& funds) {
    for (const auto& holding : kHoldings) {
        if (holding.price <= 0) continue;
        drovix::core::MarketSnapshot s;
        s.currentPrice = holding.price;
        s.changePercent = holding.changePercent;
        s.changeAmount = holding.price - holding.price / (1 + holding.changePercent / 100);
        const double previous = holding.price / (1 + holding.changePercent / 100);
        for (int i = 0; i < 40; ++i)
            s.trend.push_back(previous + (holding.price - previous) * i / 39.0 + std::sin(i * 0.7) * holding.price * 0.001);
        s.session = "regular";
        state.markets[holding.id] = s;
    }
    for (const auto& [position, snapshot] : funds) {
        state.positions.insert(state.positions.begin() + 2, position);
        if (snapshot.currentPrice) state.markets[position.id] = snapshot;
    }
    return state;
}

drovix::core::MarketSnapshot fundSnapshot(const char* figure, const char* time, double price, double percent,
                                          std::vector<double> trend, drovix::core::FundEstimateNote note = {}) {
    drovix::core::MarketSnapshot s;
    s.currentPrice = price;
    s.changePercent = percent;
    s.changeAmount = price - price / (1 + percent / 100);
    s.trend = std::move(trend);
    s.session = "regular";
    s.fundFigure = figure;
    s.fundFigureTime = time;
    s.fundEstimate = std::move(note);
    return s;
}

// ---- scenes ------------------------------------------------------------

struct Scene {
    QString name;
    AppState state;
    QStringList steps;  // launcher commands; "wait MS" pauses
    std::string returnsHistory = {};  // returns-history.json beside the store, when set
    QStringList launcherArgs = {};    // after the loopback endpoints: a service moved elsewhere
    QString fakeTime = {};            // the program's clock starts there (Beijing time, libfaketime), when set
    std::string minuteDate = {};      // the day the intraday minutes belong to ("20261224"), when not the sample's
};

// The program under libfaketime: its wall clock starts at `beijing` and runs
// on, its timers keep the real monotonic clock.
QProcessEnvironment fakeClockEnvironment(const QString& beijing) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (beijing.isEmpty()) return environment;
    environment.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    environment.insert("FAKETIME", "@" + beijing);
    environment.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    environment.insert("TZ", "Asia/Shanghai");
    return environment;
}

// A returns record for last month and this one up to yesterday: every
// mainland trading day a made-up but steady day, a few days left out as if
// the computer had been off.
std::string sampleReturnsHistory() {
    const QDate today = QDate::currentDate();
    nlohmann::json days = nlohmann::json::object();
    double value = 192300;
    int n = 0;
    for (QDate d = QDate(today.year(), today.month(), 1).addMonths(-1); d < today; d = d.addDays(1)) {
        if (!drovix::core::marketHours("cn", d.toString(Qt::ISODate).toStdString())) continue;  // weekends, holidays
        ++n;
        if (n % 9 == 4) continue;  // a day off
        const double r = std::round((std::sin(n * 1.7) * 1.6 + std::cos(n * 0.6) * 0.9) * 100) / 100;
        const double profit = std::round(value * r) / 100;
        value += profit;
        days[d.toString(Qt::ISODate).toStdString()] = {
            {"returnPercent", r}, {"profit", profit}, {"value", std::round(value * 100) / 100},
            {"inCny", n != 7},  // one day before any rate was known
            {"holdings", nlohmann::json::array()},
            {"benchmarkPercent", std::round((r * 0.55 + 0.05) * 100) / 100}};
    }
    return nlohmann::json{{"version", 1}, {"days", days}}.dump();
}

class Gallery {
public:
    Gallery(QString outDir, QString launcher) : outDir_(std::move(outDir)), launcher_(std::move(launcher)) {
        serveQuotes(server_, minuteDay_);
        serveNews(server_);
        serveSources(server_);
        serveFunds(server_);
    }

    bool run(const Scene& scene) {
        {
            std::lock_guard lock(minuteDay_->mutex);
            minuteDay_->date = scene.minuteDate.empty() ? "20261214" : scene.minuteDate;
        }
        drovix::testing::ProgramProcess harness;
        QDir().mkpath(harness.dataDir());
        QDir().mkpath(harness.homePath() + "/Downloads");  // where a saved share card goes
        std::ofstream((harness.dataDir() + "/drovix.json").toStdString()) << storedRecord(scene.state);
        if (!scene.returnsHistory.empty())
            std::ofstream((harness.dataDir() + "/returns-history.json").toStdString()) << scene.returnsHistory;

        QProcess program;
        QString log;
        auto endpoints = drovix::testing::ProgramProcess::allEndpointsAt(QString::fromStdString(server_.baseUrl()));
        for (QString arg : scene.launcherArgs) endpoints << arg.replace("{base}", QString::fromStdString(server_.baseUrl()));
        if (!harness.start(program, launcher_, endpoints, fakeClockEnvironment(scene.fakeTime)))
            return fail(scene, "the launcher did not start", log);
        if (!drovix::testing::ProgramProcess::waitForLog(program, log, "hydrated"))
            return fail(scene, "the pet never showed its figures", log);
        pause(program, log, 1500);  // the first quotes and trends arrive

        bool ok = true;
        for (QString step : scene.steps) {
            if (step.startsWith("wait ")) {
                pause(program, log, step.mid(5).toInt());
                continue;
            }
            step.replace("{out}", outDir_);
            step.replace("{home}", harness.homePath());
            step.replace("{data}", harness.dataDir());
            const qsizetype before = log.size();
            program.write((step + "\n").toUtf8());
            // Every command answers with a line of its own; the screenshot is
            // taken a moment after a layout change so the frame has settled.
            const bool shot = step.startsWith("screenshot ");
            const QString answer = shot ? "screenshot " : step.section(' ', 0, 0) + " ";
            QElapsedTimer timer;
            timer.start();
            while (log.indexOf(answer, before) < 0 && timer.elapsed() < 10000) {
                program.waitForReadyRead(50);
                log += QString::fromUtf8(program.readAllStandardError());
            }
            const qsizetype at = log.indexOf(answer, before);
            const QString reply = at < 0 ? QString() : log.mid(at, log.indexOf('\n', at) - at);
            if (reply.contains(" failed") || reply.isEmpty()) {
                std::fprintf(stderr, "ui-gallery: %s: \"%s\" failed\n", qPrintable(scene.name), qPrintable(step));
                ok = false;
            } else if (shot) {
                std::printf("%s\n", qPrintable(step.section(' ', 1, 1)));
            }
            pause(program, log, 250);
        }
        // The share card saved into the download folder, as the user gets it.
        const QDir downloads(harness.homePath() + "/Downloads");
        for (const QString& name : downloads.entryList({"*.png"}, QDir::Files)) {
            QFile::remove(outDir_ + "/saved-share-card.png");
            if (QFile::copy(downloads.filePath(name), outDir_ + "/saved-share-card.png"))
                std::printf("%s\n", qPrintable(outDir_ + "/saved-share-card.png"));
        }
        program.write("tray quit\n");
        if (!program.waitForFinished(10000)) program.kill();
        log += QString::fromUtf8(program.readAllStandardError());
        if (log.contains("QML") && log.contains("rror")) {
            std::fprintf(stderr, "ui-gallery: %s: QML errors in the log:\n%s\n", qPrintable(scene.name),
                         qPrintable(log));
            ok = false;
        }
        return ok;
    }

private:
    // Waits by reading, not by sleeping, so the launcher's output keeps flowing into the log and
    // its pipe does not fill up.
    static void pause(QProcess& program, QString& log, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            program.waitForReadyRead(20);
            log += QString::fromUtf8(program.readAllStandardError());
        }
    }

    // Always gives false, so run can report the reason and return in one statement.
    static bool fail(const Scene& scene, const char* why, const QString& log) {
        std::fprintf(stderr, "ui-gallery: %s: %s\n%s\n", qPrintable(scene.name), why, qPrintable(log));
        return false;
    }

    QString outDir_;
    QString launcher_;
    std::shared_ptr<MinuteDay> minuteDay_ = std::make_shared<MinuteDay>();
    drovix::testing::LoopbackServer server_;
};

// The folder placeholder is left in for run to fill in. shot("pet") gives "screenshot
// {out}/pet.png", the pet window; a caller appends a label such as " debug" to photograph another
// window.
QString shot(const QString& file) { return QStringLiteral("screenshot {out}/%1.png").arg(file); }

// The panel at each width the layout rules change at, then every dialog.
QStringList panelSteps(const QString& prefix) {
    QStringList steps = {shot(prefix + "pet"), "invoke pet petController expand", "wait 400",
                         "resize pet 1000 680", "wait 400", shot(prefix + "panel-1000x680")};
    // The trade editor's accent and buy/sell colours follow the colour style.
    if (!prefix.isEmpty())
        return steps << "invoke pet holdingsPanelModel openTradeEditor trade-1" << "wait 300"
                     << shot(prefix + "dialog-trade-editor") << "invoke pet holdingsPanelModel closeDialog";
    // The wide table fits the default window; in a narrower wide one it
    // scrolls to its end: the last column whole, the name column still in
    // place, the bar in its own strip under the rows.
    steps << "resize pet 880 680" << "wait 400" << "invoke pet tableScrollBar scrollToEnd" << "wait 300"
          << shot("panel-880x680-scrolled") << "invoke pet tableScrollBar scrollToStart" << "resize pet 1000 680"
          << "wait 400";
    // Every row on screen: the last holding has no price yet, and its
    // monitor button says so under the pointer. Then the pin switched on.
    steps << "resize pet 1200 960" << "wait 400" << "hover pet monitor_position-sh601318" << "wait 300"
          << shot("panel-monitor-waiting-price") << "hover pet resizeGrip" << "resize pet 1000 680" << "wait 400"
          << "invoke pet holdingsPanelModel trigger pin" << "wait 300" << shot("panel-pinned")
          << "invoke pet holdingsPanelModel trigger pin" << "wait 300";
    for (int width : {800, 590, 420}) {
        steps << QStringLiteral("resize pet %1 680").arg(width) << "wait 400"
              << shot(QStringLiteral("panel-%1").arg(width));
    }
    steps << "resize pet 1000 680" << "wait 400"
          << "set pet holdingsPanelModel tab trades" << "wait 200" << shot("panel-trades")
          << "invoke pet tradeScrollBar scrollToEnd" << "wait 300" << shot("panel-trades-scrolled")
          << "invoke pet tradeScrollBar scrollToStart"
          << "set pet holdingsPanelModel tab market"
          << "invoke pet holdingsPanelModel openPriceMonitor position-sh600519" << "wait 300"
          << shot("dialog-price-monitor") << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel openPriceMonitor position-sz300750" << "wait 300"
          << shot("dialog-price-monitor-off") << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel openMinuteDetail position-sh600519" << "wait 300"
          << shot("dialog-minute-detail") << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel trigger indexBar" << "wait 300" << shot("dialog-index-bar")
          << "set pet indexSearchField text 茅台" << "wait 1200" << shot("dialog-index-bar-search")
          << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel trigger indexBar" << "wait 300" << shot("dialog-index-bar-reopened")
          << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel openTradeEditor trade-1" << "wait 300"
          << shot("dialog-trade-editor") << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel trigger shareCard" << "wait 400" << shot("dialog-share-card")
          << "set pet shareCardModel showAmount true" << "set pet shareCardModel showTopThree true" << "wait 300"
          << shot("dialog-share-card-shown") << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet shareCardModel save" << "wait 1500" << "invoke pet holdingsPanelModel closeDialog"
          << "invoke pet holdingsPanelModel trigger addStock" << "wait 400" << shot("dialog-position-editor")
          << "set pet positionEditorModel query 茅台" << "wait 1200" << shot("dialog-position-editor-search")
          << "invoke pet positionEditorModel clearSearch" << "invoke pet positionEditorModel loadSample"
          << "wait 400" << shot("dialog-position-editor-sample") << "invoke pet positionEditorModel cancelImport"
          << "invoke pet holdingsPanelModel closeDialog"
          << "resize pet 420 680" << "wait 400"
          << "invoke pet holdingsPanelModel openTradeEditor trade-2" << "wait 300"
          << shot("dialog-trade-editor-420") << "invoke pet holdingsPanelModel closeDialog";
    return steps;
}

// A holding's page: each tab of an A-share with the crosshair on the day
// K-lines, its trades on the week K-lines, a fund's published values, and
// the same in the narrow layout; a Hong Kong and a US holding in the wide one.
QStringList detailSteps(const QString& prefix, bool everyMarket) {
    QStringList steps = {"invoke pet petController expand", "wait 400"};
    for (const bool narrow : {false, true}) {
        const QString suffix = narrow ? "-narrow" : "";
        steps << (narrow ? "resize pet 560 680" : "resize pet 1000 680") << "wait 400"
              << "invoke pet holdingsPanelModel openHoldingPage position-sh600519" << "wait 1200"
              << shot(prefix + "detail-intraday" + suffix) << "set pet holdingPageModel tab day" << "wait 1000"
              << "hover pet holdingChart" << "wait 400" << shot(prefix + "detail-day-k" + suffix)
              << "invoke pet holdingPageModel leave" << "hover pet holdingEarnings"
              << "set pet holdingPageModel tab week" << "wait 1000" << shot(prefix + "detail-week-k-trades" + suffix)
              << "invoke pet holdingPageModel close"
              << "invoke pet holdingsPanelModel openHoldingPage position-of005827" << "wait 1500"
              << shot(prefix + "detail-fund" + suffix) << "invoke pet holdingPageModel close";
    }
    if (everyMarket) {
        steps << "resize pet 1000 680" << "wait 400"
              << "invoke pet holdingsPanelModel openHoldingPage position-hk00700" << "wait 1200"
              << shot("detail-hk-intraday") << "set pet holdingPageModel tab month" << "wait 1000"
              << shot("detail-hk-month-k") << "invoke pet holdingPageModel close"
              << "invoke pet holdingsPanelModel openHoldingPage position-usaapl" << "wait 1200"
              << shot("detail-us-intraday") << "set pet holdingPageModel tab day" << "wait 1000"
              << shot("detail-us-day-k") << "invoke pet holdingPageModel zoom -30 400 700" << "wait 300"
              << shot("detail-us-day-k-zoomed-out") << "invoke pet holdingPageModel close"
              << "invoke pet holdingsPanelModel openHoldingPage position-sh000300" << "wait 1200"
              << "set pet holdingPageModel tab day" << "wait 1000" << shot("detail-index-day-k")
              << "invoke pet holdingPageModel close"
              << "invoke pet holdingsPanelModel openHoldingPage position-of161725" << "wait 1500"
              << shot("detail-fund-estimate");
    }
    return steps;
}

// The sample with quantities, costs and a trade history for the pages, a
// fund with its units and an index followed as a holding.
AppState detailState(bool greenUp) {
    // Stored snapshots, so a page shows its figures even while a slow fund
    // answer holds the loopback server's workers.
    AppState state = withFunds(sampleState(greenUp), {});
    const struct {
        std::size_t index;
        double quantity;
        double cost;
    } held[] = {{0, 30, 1620}, {2, 200, 430}, {6, 80, 198.4}};
    for (const auto& h : held) {
        state.positions[h.index].quantity = h.quantity;
        state.positions[h.index].costPrice = h.cost;
    }
    drovix::core::Position fund{"position-of005827", "易方达蓝筹精选混合", "OF005827", 15000, {}, 8000.0, 1.72};
    state.positions.insert(state.positions.begin() + 1, fund);
    state.positions.push_back({"position-sh000300", "沪深300", "SH000300", 10000, {}});
    // A fund during the day: its estimate as stored (the estimate service holds back).
    state.positions.push_back({"position-of161725", "招商中证白酒指数(LOF)A", "OF161725", 30000, {}, 36000.0, 0.79});
    state.markets["position-of161725"] = fundSnapshot("estimate", "2026-12-31 14:35", 0.8462, 0.96, {0.84, 0.8462});
    // The A-share's own trades, at the day's close the K-line service gives.
    const struct {
        const char* date;
        const char* type;
        double quantity;
    } trades[] = {{"2026-12-08", "buy", 10}, {"2026-11-18", "sell", 20}, {"2026-10-20", "buy", 20},
                  {"2026-09-15", "buy", 20}};
    int n = 0;
    for (const auto& t : trades) {
        drovix::core::Trade trade;
        trade.id = "detail-" + std::to_string(++n);
        trade.date = t.date;
        trade.type = t.type;
        trade.name = "贵州茅台";
        trade.symbol = "SH600519";
        trade.price = galleryClose("SH600519", t.date);
        (std::string(t.type) == "buy" ? trade.buyPrice : trade.sellPrice) = trade.price;
        trade.quantity = t.quantity;
        trade.amount = trade.price * t.quantity;
        state.trades.insert(state.trades.end() - 1, trade);
    }
    std::stable_sort(state.trades.begin(), state.trades.end(),
                     [](const auto& a, const auto& b) { return a.date > b.date; });
    return state;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drovix-ui-gallery OUTDIR [LAUNCHER [SCENE...]]\n");
        return 2;
    }
    const QString outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString launcher = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QCoreApplication::applicationDirPath() + QStringLiteral("/tazzle-e2e");
    QDir().mkpath(outDir);

    std::vector<Scene> scenes;
    scenes.push_back({"detail", detailState(false), detailSteps("", true)});
    scenes.push_back({"detail-green", detailState(true), detailSteps("green-", false)});
    // The intraday axis on a short day: Christmas Eve 2026 is a half day in
    // Hong Kong and an early close in New York; the clock stands after both.
    scenes.push_back({"detail-short-day", detailState(false),
                      {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       "invoke pet holdingsPanelModel openHoldingPage position-hk00700", "wait 1200",
                       shot("detail-hk-half-day-intraday"), "invoke pet holdingPageModel close",
                       "invoke pet holdingsPanelModel openHoldingPage position-usaapl", "wait 1200",
                       shot("detail-us-early-close-intraday")},
                      {}, {}, "2026-12-25 03:00:00", "20261224"});
    AppState detailHidden = detailState(false);
    detailHidden.preferences.hideAmounts = true;
    scenes.push_back({"detail-hidden", detailHidden, detailSteps("hidden-", false)});
    AppState detailQuiet = detailState(false);
    detailQuiet.preferences.quietMode = true;
    scenes.push_back({"detail-quiet", detailQuiet, detailSteps("quiet-", false)});
    scenes.push_back({"sample", sampleState(false), panelSteps("")});
    scenes.push_back({"green-up", sampleState(true), panelSteps("green-")});
    AppState empty;
    scenes.push_back({"empty", empty,
                      {shot("empty-pet"), "invoke pet petController expand", "wait 400", "resize pet 1000 680",
                       "wait 400", shot("empty-panel"), "resize pet 420 680", "wait 400", shot("empty-panel-420")}});

    // The settings window, each section, and the Alpaca form before and after a save.
    scenes.push_back({"settings", sampleState(false),
                      {"tray settings", "wait 800", shot("settings-market") + " preferences",
                       // The long section whole in a taller window, where a short one sits in the middle.
                       "resize preferences 820 1000", "wait 400",
                       "set preferences settingsModel section news", "wait 300", shot("settings-news") + " preferences",
                       "set preferences settingsModel section pet", "wait 300",
                       shot("settings-pet-820x1000") + " preferences",
                       // The window's first size again.
                       "resize preferences 820 680", "wait 400", shot("settings-pet") + " preferences",
                       "set preferences settingsModel section privacy", "wait 300",
                       shot("settings-privacy") + " preferences", "resize preferences 680 500", "wait 400",
                       "set preferences settingsModel section market", "wait 300",
                       shot("settings-market-680x500") + " preferences",
                       "invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       "invoke pet holdingsPanelModel trigger alpaca", "wait 600", shot("dialog-alpaca"),
                       "invoke pet alpacaCredentialsModel save PKGALLERY gallery-secret", "wait 800",
                       shot("dialog-alpaca-saved"), "invoke pet alpacaCredentialsModel clear", "wait 800",
                       shot("dialog-alpaca-cleared"), "resize pet 420 680", "wait 400",
                       shot("dialog-alpaca-420")}});

    // The pet store over the panel, then the debug window with a preview
    // playing, and with the return locked.
    AppState pets = sampleState(false);
    pets.selectedPetID = "capy";
    scenes.push_back({"pets", pets,
                      {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       "invoke pet holdingsPanelModel trigger petStore", "wait 600", shot("dialog-pet-store"),
                       "resize pet 420 680", "wait 400", shot("dialog-pet-store-420"),
                       "invoke pet holdingsPanelModel closeDialog", "invoke pet holdingsPanelModel trigger debug",
                       "wait 800", "resize debug 480 1240", "wait 400",
                       "invoke debug debugPetSettings choosePreview waving", "wait 700",
                       shot("debug-window") + " debug", "set debug debugWorkshop previewReturn -3.5",
                       "invoke debug debugWorkshop lockReturn", "set debug debugCatalogue category cute",
                       "resize debug 480 1420", "wait 500",
                       shot("debug-window-locked") + " debug", "resize debug 480 720", "wait 400",
                       shot("debug-window-720") + " debug"}});

    // The compact popover beside the pet: the holdings as the pointer rests
    // on the pet, then the news from its news button.
    AppState withNews = sampleState(false);
    withNews.preferences.newsProviders = {"jin10Flash"};
    scenes.push_back({"popover", withNews,
                      {"wait 1000", "invoke pet petController compactPopoverWanted positions", "wait 500",
                       shot("popover-positions") + " compact-popover",
                       "invoke pet petController compactPopoverWanted news", "wait 500",
                       shot("popover-news") + " compact-popover",
                       "invoke compact-popover compactPopover hideNews jin10-901", "wait 300",
                       shot("popover-news-hidden-one") + " compact-popover",
                       "invoke compact-popover compactPopover hideAllNews", "wait 300",
                       shot("popover-news-empty") + " compact-popover"}});
    AppState noHoldings;
    scenes.push_back({"popover-empty", noHoldings,
                      {"invoke pet petController compactPopoverWanted positions", "wait 500",
                       shot("popover-positions-empty") + " compact-popover"}});

    // Holdings with quantities and costs: the pet showing the holding return,
    // its popover rows, the panel wide and at 590 px, and the editor's fields.
    AppState costs = sampleState(false);
    const struct {
        std::size_t index;
        double quantity;
        double cost;
    } held[] = {{0, 30, 1520}, {1, 150, 268}, {2, 60, 410}, {6, 80, 198.4}};
    for (const auto& h : held) {
        costs.positions[h.index].quantity = h.quantity;
        costs.positions[h.index].costPrice = h.cost;
    }
    costs.preferences.returnDisplayMode = "holdingReturn";
    scenes.push_back({"holding-cost", costs,
                      {"wait 1000", shot("cost-pet"), "invoke pet petController compactPopoverWanted positions",
                       "wait 500", shot("cost-popover-positions") + " compact-popover",
                       "invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       shot("cost-panel-1000x680"), "resize pet 590 680", "wait 400", shot("cost-panel-590"),
                       "resize pet 1000 680", "wait 400", "invoke pet holdingsPanelModel trigger addStock",
                       "wait 400", shot("cost-dialog-position-editor"), "resize pet 590 680", "wait 400",
                       shot("cost-dialog-position-editor-590")}});

    // Two brokerage accounts and a watchlist: the account switch with all
    // and each account's totals, the 自选 tab, the account editor and its
    // delete question, the import's account choice, and the narrow layout.
    AppState accounts = sampleState(false);
    accounts.groups = {{"huatai", "华泰证券"}, {"futu", "富途证券"}};
    for (auto& position : accounts.positions) {
        const bool abroad = position.symbol.starts_with("HK") || position.symbol.starts_with("US");
        position.groupID = abroad ? "futu" : "huatai";
    }
    accounts.positions[0].quantity = 30;
    accounts.positions[0].costPrice = 1520;
    accounts.positions[2].quantity = 60;
    accounts.positions[2].costPrice = 410;
    accounts.watchlist = {{"watch-sh688981", "中芯国际", "SH688981", 0, {}},
                          {"watch-usnvda", "英伟达", "USNVDA", 0, {}},
                          {"watch-hk01810", "小米集团-W", "HK01810", 0, {}}};
    scenes.push_back({"groups", accounts,
                      {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 1500",
                       shot("group-switch-all"), "set pet holdingsPanelModel groupId huatai", "wait 300",
                       shot("group-totals-huatai"), "set pet holdingsPanelModel groupId futu", "wait 300",
                       shot("group-totals-futu"), "set pet holdingsPanelModel listTab watchlist", "wait 300",
                       shot("watchlist-panel"), "hover pet watchedRow_watch-usnvda", "wait 200", shot("watchlist-row-actions"),
                       "resize pet 420 680", "wait 400", shot("watchlist-narrow-420"),
                       "set pet holdingsPanelModel listTab holdings", "wait 300", shot("group-switch-narrow-420"),
                       "resize pet 1000 680", "wait 400", "invoke pet holdingsPanelModel openViewDialog groupEditor",
                       "wait 300", shot("group-editor"), "invoke pet holdingsPanelModel askRemoveGroup futu",
                       "wait 300", shot("group-editor-delete-ask"), "resize pet 420 680", "wait 400",
                       shot("group-editor-420"), "invoke pet holdingsPanelModel cancelRemoveGroup",
                       "invoke pet holdingsPanelModel closeDialog", "resize pet 1000 680", "wait 400",
                       "invoke pet holdingsPanelModel trigger addStock", "wait 400",
                       "wait 200", shot("group-editor-positions"), "invoke pet positionEditorModel loadSample", "wait 400", shot("group-import-choice"),
                       "resize pet 420 680", "wait 400", shot("group-import-choice-420"),
                       "invoke pet positionEditorModel cancelImport", "invoke pet holdingsPanelModel closeDialog"}});

    // The pet and its popover on one account (富途), and the setting that chooses it.
    AppState petAccount = accounts;
    petAccount.preferences.petGroupID = "futu";
    scenes.push_back({"groups-pet", petAccount,
                      {"wait 1000", shot("group-pet-futu"), "invoke pet petController compactPopoverWanted positions",
                       "wait 500", shot("group-popover-futu") + " compact-popover", "tray settings", "wait 800",
                       shot("group-settings-pet-account") + " preferences"}});

    // "隐藏金额": every amount masked in the pet's popover, the panel, the
    // journal and the dialogs; the pet's context menu with its switches.
    AppState hidden = costs;
    hidden.preferences.hideAmounts = true;
    scenes.push_back({"hidden-amounts", hidden,
                      {"wait 1000", shot("hidden-pet"), "invoke pet petController openContextMenu 10 10", "wait 300",
                       shot("hidden-pet-menu"), "invoke pet petController closeContextMenu",
                       "invoke pet petController compactPopoverWanted positions", "wait 500",
                       shot("hidden-popover-positions") + " compact-popover", "invoke pet petController expand",
                       "wait 400", "resize pet 1000 680", "wait 400", shot("hidden-panel-1000x680"),
                       "set pet holdingsPanelModel tab trades", "wait 200", shot("hidden-panel-trades"),
                       "set pet holdingsPanelModel tab market",
                       "invoke pet holdingsPanelModel openMinuteDetail position-sh600519", "wait 300",
                       shot("hidden-dialog-minute-detail"), "invoke pet holdingsPanelModel closeDialog",
                       "invoke pet holdingsPanelModel openPriceMonitor position-sh600519", "wait 300",
                       shot("hidden-dialog-price-monitor"), "invoke pet holdingsPanelModel closeDialog",
                       "resize pet 420 680", "wait 400", shot("hidden-panel-420")}});
    // With the percentages hidden too the pet shows its mood only.
    AppState allHidden = hidden;
    allHidden.preferences.hidePercentages = true;
    scenes.push_back({"hidden-all", allHidden,
                      {"wait 1000", shot("hidden-all-pet"), "invoke pet petController compactPopoverWanted positions",
                       "wait 500", shot("hidden-all-popover-positions") + " compact-popover",
                       "invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       shot("hidden-all-panel-1000x680")}});
    // "低调模式": the smaller pet, no red or green, arrows for the sign.
    AppState quiet = costs;
    quiet.preferences.quietMode = true;
    scenes.push_back({"quiet", quiet,
                      {"wait 1000", shot("quiet-pet"), "invoke pet petController openContextMenu 60 150", "wait 300",
                       shot("quiet-pet-menu"), "invoke pet petController closeContextMenu",
                       "invoke pet petController compactPopoverWanted positions", "wait 500",
                       shot("quiet-popover-positions") + " compact-popover", "invoke pet petController expand",
                       "wait 400", "resize pet 1000 680", "wait 400", shot("quiet-panel-1000x680"),
                       "set pet holdingsPanelModel tab trades", "wait 200", shot("quiet-panel-trades"),
                       "set pet holdingsPanelModel tab market",
                       "invoke pet holdingsPanelModel openMinuteDetail position-sh600519", "wait 300",
                       shot("quiet-dialog-minute-detail"), "invoke pet holdingsPanelModel closeDialog"}});
    // The sources' health after a check: every source answering, then one
    // (Jin10, moved to a path the service does not have) failing.
    for (const bool oneFailing : {false, true}) {
        const QString name = oneFailing ? "settings-sources-one-failing" : "settings-sources-healthy";
        scenes.push_back({name, sampleState(false),
                          {"tray settings", "wait 800", "resize preferences 820 1240", "wait 400",
                           "set preferences settingsModel section market", "wait 300",
                           "invoke preferences marketSection probeSources", "wait 2500", shot(name) + " preferences",
                           "resize preferences 680 1300", "wait 400", shot(name + "-680") + " preferences"},
                          {},
                          oneFailing ? QStringList{"--endpoint", "jin10-flash={base}/gone"} : QStringList{}});
    }
    // The settings rows: switches on, the boss key bound, then recording.
    AppState office = sampleState(false);
    office.preferences.hideAmounts = true;
    office.preferences.quietMode = true;
    office.preferences.bossKeyShortcut = "Ctrl+Alt+H";
    scenes.push_back({"settings-discretion", office,
                      {"tray settings", "wait 800", "resize preferences 820 1060", "wait 400",
                       "set preferences settingsModel section privacy", "wait 600",
                       shot("settings-discretion") + " preferences",
                       "invoke preferences discretionSettings startRecording", "wait 300",
                       shot("settings-discretion-recording") + " preferences",
                       "invoke preferences discretionSettings clearBossKey", "wait 300",
                       shot("settings-discretion-off") + " preferences", "resize preferences 680 500", "wait 400",
                       shot("settings-discretion-680x500") + " preferences"}});
    // The backup rows: a backup made, its confirmation, the restore, and a
    // file that is no backup refused.
    scenes.push_back({"settings-backup", sampleState(false),
                      {"tray settings", "wait 800", "resize preferences 820 1280", "wait 400",
                       "set preferences settingsModel section privacy", "wait 600",
                       "invoke preferences backupModel createBackup", "wait 800",
                       shot("settings-backup-done") + " preferences", "file {home}/Downloads",
                       "invoke preferences backupModel startRestore", "wait 800",
                       shot("settings-restore-confirm") + " preferences", "resize preferences 680 500", "wait 400",
                       shot("settings-restore-confirm-680x500") + " preferences", "resize preferences 820 1280",
                       "wait 400", "invoke preferences backupModel confirmRestore", "wait 1000",
                       shot("settings-restore-done") + " preferences", "file {data}/drovix.json",
                       "invoke preferences backupModel startRestore", "wait 800",
                       shot("settings-restore-refused") + " preferences"}});
    // The returns calendar: a month of recorded days in both colour styles,
    // the year view, and the narrow layout reached by its title bar button,
    // also for last month with its day kept in raw sums.
    for (const bool greenUp : {false, true}) {
        const QString prefix = greenUp ? "green-" : "";
        QStringList steps = {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                             "set pet holdingsPanelModel tab calendar", "wait 400", shot(prefix + "calendar-month")};
        if (!greenUp) {
            steps << "invoke pet returnsCalendarModel previous" << "wait 300" << shot("calendar-last-month")
                  << "invoke pet returnsCalendarModel showYear" << "wait 400" << shot("calendar-year")
                  << "invoke pet returnsCalendarModel showToday" << "set pet holdingsPanelModel tab market"
                  << "resize pet 420 680" << "wait 400" << "invoke pet holdingsPanelModel trigger returnsCalendar"
                  << "wait 400" << shot("calendar-420") << "invoke pet returnsCalendarModel previous" << "wait 300"
                  << shot("calendar-420-last-month") << "invoke pet returnsCalendarModel showToday"
                  << "resize pet 700 520" << "wait 400" << shot("calendar-700x520");
        }
        scenes.push_back({prefix + "calendar", sampleState(greenUp), steps, sampleReturnsHistory()});
    }
    // The calendar with amounts hidden and in the quiet look: the profits
    // masked, the returns kept; no red or green.
    for (const bool quietLook : {false, true}) {
        AppState look = sampleState(false);
        look.preferences.hideAmounts = !quietLook;
        look.preferences.quietMode = quietLook;
        const QString name = quietLook ? "quiet-calendar-last-month" : "hidden-calendar-last-month";
        scenes.push_back({name, look,
                          {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                           "set pet holdingsPanelModel tab calendar", "wait 400",
                           "invoke pet returnsCalendarModel previous", "wait 300", shot(name)},
                          sampleReturnsHistory()});
    }
    // Every held market shut: Monday 2027-02-08 10:00 in Beijing, the spring
    // festival break. The pet waits with the reason and the next open; the
    // panel and the popover say the same.
    AppState resting = sampleState(false);
    std::erase_if(resting.positions, [](const drovix::core::Position& p) { return p.symbol.rfind("SH", 0) != 0 && p.symbol.rfind("SZ", 0) != 0; });
    scenes.push_back({"resting", resting,
                      {"wait 800", shot("resting-pet"), "invoke pet petController compactPopoverWanted positions",
                       "wait 500", shot("resting-popover-positions") + " compact-popover",
                       "invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       shot("resting-panel-1000x680"), "resize pet 420 680", "wait 400", shot("resting-panel-420")},
                      {}, {}, "2027-02-08 10:00:00"});
    // Why the day moved: the card from the summary's day figure, wide and
    // narrow, with amounts hidden and in the quiet look; the calendar's row
    // against the CSI 300; and the pet telling the day at the close, its
    // clock set to a Tuesday just before 15:02 in Shanghai.
    for (const QString& look : {QString(), QString("hidden"), QString("quiet")}) {
        AppState state = sampleState(false);
        state.preferences.hideAmounts = look == "hidden";
        state.preferences.quietMode = look == "quiet";
        const QString name = look.isEmpty() ? "attribution-card" : "attribution-card-" + look;
        QStringList steps = {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                             "invoke pet holdingsPanelModel openViewDialog dayAttribution", "wait 400", shot(name)};
        if (look.isEmpty())
            steps << "resize pet 420 680" << "wait 400" << shot(name + "-420") << "resize pet 1000 400" << "wait 400"
                  << shot(name + "-1000x400");
        scenes.push_back({name, state, steps, sampleReturnsHistory()});
    }
    scenes.push_back({"attribution-calendar", sampleState(false),
                      {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       "set pet holdingsPanelModel tab calendar", "wait 400",
                       "invoke pet returnsCalendarModel previous", "wait 300", shot("attribution-calendar-benchmark"),
                       "invoke pet returnsCalendarModel showYear", "wait 400",
                       shot("attribution-calendar-benchmark-year")},
                      sampleReturnsHistory()});
    {
        AppState state = sampleState(false);
        state.preferences.liveBroadcastEnabled = false;
        scenes.push_back({"attribution-bubble", state, {"wait 9000", shot("attribution-bubble")}, {}, {},
                          "2026-12-15 15:01:52"});
    }
    // Off-exchange funds: during the day, the platform's estimate with its
    // badge and time, two of our own from the disclosed holdings (one far off
    // lately, drawn fainter) and one whose value is awaited (all as stored,
    // the fund services holding back); in the evening, the published values
    // as served.
    std::vector<double> estimates;
    for (int i = 0; i < 20; ++i) estimates.push_back(0.8123 + 0.0004 * i + std::sin(i * 0.9) * 0.0012);
    const AppState fundDay = withFunds(
        sampleState(false),
        {{{"position-of161725", "招商中证白酒指数(LOF)A", "OF161725", 30000, {}},
          fundSnapshot("estimate", "2026-12-15 14:35", 0.8201, 0.96, estimates,
                       {drovix::core::kFundEstimatePlatform, "", std::nullopt, 0, false})},
         {{"position-of260108", "景顺长城新兴成长混合", "OF260108", 20000, {}},
          fundSnapshot("estimate", "2026-12-15 14:35", 2.1045, 1.32, {2.0771, 2.0902, 2.1045},
                       {drovix::core::kFundEstimateHoldings, "2026-09-30", 0.42, 20, false})},
         {{"position-of001714", "工银文体产业股票A", "OF001714", 12000, {}},
          fundSnapshot("estimate", "2026-12-15 14:35", 4.3310, -0.85, {4.3681, 4.3502, 4.3310},
                       {drovix::core::kFundEstimateHoldings, "2026-09-30", 1.35, 20, true})},
         {{"position-of110011", "易方达优质精选混合(QDII)", "OF110011", 16000, {}},
          fundSnapshot("pending", "2026-12-15 15:00", 3.2150, -0.48, {3.2305, 3.2150},
                       {drovix::core::kFundEstimatePlatform, "", std::nullopt, 0, false})}});
    scenes.push_back({"fund-day", fundDay,
                      {"invoke pet petController expand", "wait 300", "resize pet 1000 680", "wait 300",
                       shot("fund-panel-day"), "resize pet 1000 1040", "wait 300", shot("fund-panel-day-tall"),
                       "resize pet 420 680", "wait 300", shot("fund-panel-day-420")}});
    const AppState fundEvening =
        withFunds(sampleState(true), {{{"position-of005827", "易方达蓝筹精选混合", "OF005827", 30000, {}}, {}},
                                      {{"position-of000009", "易方达天天理财货币A", "OF000009", 16000, {}}, {}}});
    scenes.push_back({"fund-evening", fundEvening,
                      {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       shot("fund-panel-evening-green")}});
    // The screenshot import over holdings of which one is in the sample
    // rows, with a quantity, a cost and an alert that it keeps.
    AppState importing = sampleState(false);
    drovix::core::Position nasdaq{kImportHeld.id, kImportHeld.name, kImportHeld.symbol, kImportHeld.value, {}};
    nasdaq.quantity = 100000;
    nasdaq.costPrice = 1.215;
    importing.positions.insert(importing.positions.begin() + 1, nasdaq);
    importing.priceAlerts[nasdaq.id] = drovix::core::PriceAlert{nasdaq.id, 1.2, 1.5, true, std::nullopt};
    scenes.push_back({"import-preview", importing,
                      {"invoke pet petController expand", "wait 400", "resize pet 1000 680", "wait 400",
                       "invoke pet holdingsPanelModel trigger addStock", "wait 400",
                       "invoke pet positionEditorModel loadSample", "wait 400", shot("dialog-position-editor-import"),
                       "set pet positionEditorScroller contentY 260", "wait 300",
                       shot("dialog-position-editor-import-held"), "resize pet 420 680", "wait 400",
                       shot("dialog-position-editor-import-420")}});

    Gallery gallery(outDir, launcher);
    int failures = 0;
    // Named scenes only, when some are named (a name also takes every scene
    // that starts with it): one view's pictures without the rest.
    QStringList only;
    for (int i = 3; i < argc; ++i) only << QString::fromLocal8Bit(argv[i]);
    const auto chosen = [&](const QString& name) {
        return only.isEmpty() || std::any_of(only.begin(), only.end(), [&](const QString& n) { return name.startsWith(n); });
    };
    for (const auto& scene : scenes) {
        if (chosen(scene.name)) failures += gallery.run(scene) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
