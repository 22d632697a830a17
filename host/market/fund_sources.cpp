#include "host/market/fund_sources.h"

#include <algorithm>
#include <cmath>

#include "host/market/http.h"
#include "host/market/json_lookup.h"
#include "host/market/number_text.h"
#include "host/market/text.h"

namespace drovix::market {
namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool allDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isAsciiDigit); }

bool hasShape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '9' ? !isAsciiDigit(text[i]) : text[i] != shape[i]) return false;
    return true;
}

bool plausibleValue(double value) { return value > 0 && value < 1e6; }
bool plausibleChange(double percent) { return percent > -100 && percent < 1000; }

}  // namespace

std::string fundTextAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? std::string(text::trim(it->get<std::string>())) : std::string();
}

std::optional<double> fundFigureAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_number()) {
        const double value = it->get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    if (it->is_string()) return parseDecimal(text::trim(it->get<std::string>()));
    return std::nullopt;
}

bool isDateKey(std::string_view text) { return hasShape(text, "9999-99-99"); }

Result<std::vector<PlatformValuation>> parsePlatformValuations(std::string_view body) {
    const auto root = parseJson(net::utf8Lossy(body));
    if (!root || !root->is_object()) return fail(kFundValuationUnreadable);
    const auto success = root->find("success");
    const auto data = root->find("data");
    if (success == root->end() || !success->is_boolean() || !success->get<bool>() || data == root->end() ||
        !data->is_array())
        return fail(kFundValuationUnreadable);
    std::vector<PlatformValuation> out;
    for (const auto& row : *data) {
        if (!row.is_object()) continue;
        PlatformValuation fund;
        fund.code = fundTextAt(row, "FCODE");
        if (fund.code.size() != 6 || !allDigits(fund.code)) continue;
        fund.name = fundTextAt(row, "SHORTNAME");
        const auto value = fundFigureAt(row, "GSZ");
        const auto change = fundFigureAt(row, "GSZZL");
        std::string time = fundTextAt(row, "GZTIME");
        // Some answers carry the seconds as well.
        if (time.size() > 16) time.resize(16);
        if (value && plausibleValue(*value) && change && plausibleChange(*change) &&
            hasShape(time, "9999-99-99 99:99"))
            fund.estimate = PlatformValuation::Estimate{*value, *change, std::move(time)};
        const auto nav = fundFigureAt(row, "NAV");
        std::string navDate = fundTextAt(row, "PDATE");
        if (nav && plausibleValue(*nav) && isDateKey(navDate)) {
            fund.nav = nav;
            fund.navDate = std::move(navDate);
        }
        out.push_back(std::move(fund));
    }
    return out;
}

namespace {

// The content of `content:"…"`, with the script string's escapes undone.
std::optional<std::string> scriptStringAfter(std::string_view script, std::string_view key) {
    const auto at = script.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = at + key.size();
    while (i < script.size() && (script[i] == ' ' || script[i] == '\t')) ++i;
    if (i >= script.size() || script[i] != '"') return std::nullopt;
    std::string out;
    for (++i; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '"') return out;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= script.size()) return std::nullopt;
        switch (script[i]) {
            case 'n': case 'r': case 't': out.push_back(' '); break;
            default: out.push_back(script[i]); break;  // \" \/ \\ and the like stand for themselves
        }
    }
    return std::nullopt;  // cut off before the closing quote
}

std::string decodeEntities(std::string_view html) {
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        bool replaced = false;
        if (html[i] == '&') {
            for (const auto& [entity, text] : kEntities) {
                if (html.substr(i, entity.size()) == entity) {
                    out += text;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out.push_back(html[i++]);
    }
    return out;
}

std::string cellText(std::string_view html) {
    std::string plain;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) plain.push_back(c);
    }
    return std::string(text::trim(decodeEntities(plain)));
}

// The inner HTML of each `<tag …>…</tag>` inside `html`, in order.
std::vector<std::string_view> elements(std::string_view html, std::string_view tag) {
    std::vector<std::string_view> out;
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    std::size_t at = 0;
    while ((at = html.find(open, at)) != std::string_view::npos) {
        const std::size_t after = at + open.size();
        if (after < html.size() && html[after] != '>' && html[after] != ' ') {
            at = after;  // <trx> or <tdata>, not the tag
            continue;
        }
        const auto begin = html.find('>', after);
        if (begin == std::string_view::npos) break;
        const auto end = html.find(close, begin + 1);
        if (end == std::string_view::npos) break;
        out.push_back(html.substr(begin + 1, end - begin - 1));
        at = end + close.size();
    }
    return out;
}

// The exchange a holding trades on, from the quote link the table gives it
// (".../unify/r/1.600519": 1 Shanghai, 0 Shenzhen, 116 Hong Kong, 105–107
// US), else from the shape of its code.
std::optional<std::string> symbolOf(std::string_view codeCellHtml, std::string code) {
    std::string market;
    if (const auto link = codeCellHtml.find("unify/r/"); link != std::string_view::npos) {
        std::size_t i = link + 8;
        while (i < codeCellHtml.size() && isAsciiDigit(codeCellHtml[i])) market.push_back(codeCellHtml[i++]);
    }
    const bool sixDigits = code.size() == 6 && allDigits(code);
    // Beijing's codes (4…, 8…, 92…) share Shenzhen's link id but are not quoted here.
    const bool shanghai = sixDigits && code[0] == '6';
    const bool shenzhen = sixDigits && (code[0] == '0' || code[0] == '3');
    if (market.empty()) {
        if (shanghai) return "SH" + code;
        if (shenzhen) return "SZ" + code;
        if (code.size() == 5 && allDigits(code)) return "HK" + code;
    } else if (market == "1") {
        if (shanghai) return "SH" + code;
    } else if (market == "0") {
        if (shenzhen) return "SZ" + code;
        return std::nullopt;
    } else if (market == "116") {
        if (!code.empty() && code.size() <= 5 && allDigits(code)) return "HK" + std::string(5 - code.size(), '0') + code;
        return std::nullopt;
    } else if (market != "105" && market != "106" && market != "107") {
        return std::nullopt;
    }
    code = text::asciiUpper(code);
    if (!code.empty() && code.size() <= 8 && isUpperLetter(code[0]) &&
        std::all_of(code.begin(), code.end(), [](char c) { return isUpperLetter(c) || c == '.'; }))
        return "US" + code;
    return std::nullopt;
}

std::string reportDateOf(std::string_view block) {
    const auto label = block.find("截止至");
    if (label == std::string_view::npos) return {};
    for (std::size_t i = label; i + 10 <= block.size() && i < label + 200; ++i)
        if (isDateKey(block.substr(i, 10))) return std::string(block.substr(i, 10));
    return {};
}

}  // namespace

std::optional<StockShare> parseStockShare(std::string_view body) {
    constexpr std::string_view kName = "Data_assetAllocation";
    const auto at = body.find(kName);
    if (at == std::string_view::npos) return std::nullopt;
    const auto open = body.find('{', at + kName.size());
    const auto eq = body.find('=', at + kName.size());
    if (open == std::string_view::npos || eq == std::string_view::npos || eq > open ||
        !text::trim(body.substr(eq + 1, open - eq - 1)).empty())
        return std::nullopt;
    // The object ends where its braces balance, strings minded.
    int depth = 0;
    bool inString = false;
    std::size_t end = open;
    for (; end < body.size(); ++end) {
        const char c = body[end];
        if (inString) {
            if (c == '\\') ++end;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            break;
        }
    }
    if (end >= body.size()) return std::nullopt;
    const auto object = parseJson(net::utf8Lossy(body.substr(open, end - open + 1)));
    if (!object || !object->is_object()) return std::nullopt;
    const auto series = object->find("series");
    const auto categories = object->find("categories");
    if (series == object->end() || !series->is_array() || categories == object->end() || !categories->is_array())
        return std::nullopt;
    std::optional<StockShare> out;
    for (const auto& one : *series) {
        if (!one.is_object() || !text::contains(fundTextAt(one, "name"), "股票")) continue;
        const auto data = one.find("data");
        if (data == one.end() || !data->is_array()) continue;
        for (std::size_t i = 0; i < data->size() && i < categories->size(); ++i) {
            const auto& date = (*categories)[i];
            const auto& value = (*data)[i];
            if (!date.is_string() || !isDateKey(date.get<std::string>()) || !value.is_number()) continue;
            const double percent = value.get<double>();
            if (!std::isfinite(percent) || percent < 0 || percent > 200) continue;
            if (!out || date.get<std::string>() > out->date) out = StockShare{percent, date.get<std::string>()};
        }
        break;
    }
    return out;
}

std::map<std::string, TencentFundRecord> parseTencentFundRecords(std::string_view body) {
    std::map<std::string, TencentFundRecord> out;
    // Latin-1, one byte a character: only the ASCII fields are read.
    const std::string textBody = net::latin1ToUtf8(body);
    for (const auto piece : text::split(textBody, ';')) {
        const auto eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = text::trim(piece.substr(0, eq));
        constexpr std::string_view kPrefix = "v_jj";
        if (key.size() != kPrefix.size() + 6 || !text::startsWith(key, kPrefix)) continue;
        const std::string code(key.substr(kPrefix.size()));
        if (!allDigits(code)) continue;
        std::string_view value = text::trim(piece.substr(eq + 1));
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        const auto fields = text::split(value.substr(1, value.size() - 2), '~');
        if (fields.size() < 9 || text::trim(fields[0]) != code) continue;
        const auto unit = parseDecimal(text::trim(fields[5]));
        const std::string_view date = text::trim(fields[8]);
        if (!unit || !plausibleValue(*unit) || !isDateKey(date)) continue;
        TencentFundRecord record{*unit, std::nullopt, std::string(date)};
        if (const auto change = parseDecimal(text::trim(fields[7])); change && plausibleChange(*change))
            record.changePercent = change;
        out[code] = std::move(record);
    }
    return out;
}

Result<DisclosedHoldings> parseDisclosedHoldings(std::string_view body) {
    const std::string script = net::utf8Lossy(body);
    if (!text::contains(script, "apidata")) return fail(kFundArchiveUnreadable);
    const auto content = scriptStringAfter(script, "content:");
    if (!content) return fail(kFundArchiveUnreadable);

    // One block per reporting period; an answer without the block markup is one block.
    std::vector<std::string_view> blocks;
    const std::string_view all = *content;
    constexpr std::string_view kBlock = "<div class='boxitem";
    for (std::size_t at = all.find(kBlock); at != std::string_view::npos;) {
        const auto next = all.find(kBlock, at + kBlock.size());
        blocks.push_back(all.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        at = next;
    }
    if (blocks.empty() && !text::trim(all).empty()) blocks.push_back(all);

    DisclosedHoldings out;
    std::string_view newest;
    for (const auto block : blocks) {
        const std::string date = reportDateOf(block);
        if (!date.empty() && date > out.reportDate) {
            out.reportDate = date;
            newest = block;
        }
    }
    if (newest.empty()) return out;
    for (const auto row : elements(newest, "tr")) {
        const auto cells = elements(row, "td");
        if (cells.size() < 4) continue;  // the head row has <th> cells only
        const std::string code = cellText(cells[1]);
        auto symbol = symbolOf(cells[1], code);
        if (!symbol) continue;
        std::optional<double> weight;
        for (std::size_t i = 3; i < cells.size() && !weight; ++i) {
            const std::string cell = cellText(cells[i]);
            if (cell.size() > 1 && cell.back() == '%') weight = parseDecimal(cell.substr(0, cell.size() - 1));
        }
        if (!weight || !(*weight > 0) || *weight > 100) continue;
        const bool seen = std::any_of(out.stocks.begin(), out.stocks.end(),
                                      [&](const DisclosedHolding& h) { return h.symbol == *symbol; });
        if (seen) continue;
        out.stocks.push_back({std::move(*symbol), cellText(cells[2]), *weight});
    }
    return out;
}

}  // namespace drovix::market
