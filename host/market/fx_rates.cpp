#include "host/market/fx_rates.h"

#include "host/market/number_text.h"
#include "host/market/text.h"
#include "host/market/us_quotes.h"

namespace drovix::market {
namespace {

constexpr std::size_t kPreviousCloseField = 3;
constexpr std::size_t kLatestField = 8;
constexpr std::size_t kDateField = 17;

// Far wider than either pair has ever moved, narrow enough to refuse a field
// that slid into the wrong place (a volume, a percentage, a year).
bool plausibleRate(double rate) { return rate > 0.01 && rate < 100; }

std::optional<FxRate> parseFxFields(std::string_view value) {
    const auto fields = text::split(value, ',');
    if (fields.empty()) return std::nullopt;
    std::optional<double> rate;
    if (fields.size() > kLatestField) rate = parseDecimal(text::trim(fields[kLatestField]));
    if ((!rate || !plausibleRate(*rate)) && fields.size() > 1) rate = parseDecimal(text::trim(fields[1]));
    if (!rate || !plausibleRate(*rate)) return std::nullopt;
    FxRate out{*rate, {}, std::nullopt};
    // Only a full line has its fields in these places; an older short one
    // carries other figures there.
    if (fields.size() > kLatestField) {
        const auto previous = parseDecimal(text::trim(fields[kPreviousCloseField]));
        if (previous && plausibleRate(*previous)) {
            out.previousClose = previous;
            out.changePercent = (*rate / *previous - 1) * 100;
        }
    }
    const std::string_view clock = text::trim(fields[0]);
    if (fields.size() > kDateField) {
        const std::string_view date = text::trim(fields[kDateField]);
        if (!date.empty()) out.time = std::string(date) + (clock.empty() ? "" : " " + std::string(clock));
    }
    return out;
}

}  // namespace

FxRateQuotes parseSinaFxRates(std::string_view body) {
    // Widened from Latin-1 so a stray byte in the GBK names or anywhere else
    // still leaves valid UTF-8 for the JSON writer.
    const std::string textBody = net::latin1ToUtf8(body);
    FxRateQuotes out;
    for (const auto line : text::split(textBody, ';')) {
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string name = text::asciiLower(text::trim(line.substr(0, eq)));
        std::string_view value = text::trim(line.substr(eq + 1));
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        auto rate = parseFxFields(value);
        if (!rate) continue;
        if (name.ends_with("hq_str_fx_susdcny")) out.usdCny = std::move(rate);
        if (name.ends_with("hq_str_fx_shkdcny")) out.hkdCny = std::move(rate);
    }
    return out;
}

Result<FxRateQuotes> fetchFxRates(const net::HttpClient& client) {
    net::HttpRequest request;
    request.endpoint = "sina-quote";
    request.path = kFxRatesPath;
    request.headers = {{"Referer", kSinaReferer}, {"User-Agent", "Mozilla/5.0"}};
    request.timeout = std::chrono::seconds(8);
    auto body = net::fetchBody(client, request, kFxStatusPrefix);
    if (!body) return fail(body.error());
    auto rates = parseSinaFxRates(*body);
    if (!rates.usdCny && !rates.hkdCny) return fail(kFxNoRatesText);
    return rates;
}

nlohmann::ordered_json fxRatesJson(const FxRateQuotes& rates) {
    auto out = nlohmann::ordered_json::object();
    auto put = [&](const char* key, const std::optional<FxRate>& rate) {
        if (!rate) return;
        out[key] = {{"rate", rate->rate}, {"time", rate->time}};
        if (rate->previousClose) out[key]["previousClose"] = *rate->previousClose;
    };
    put("USDCNY", rates.usdCny);
    put("HKDCNY", rates.hkdCny);
    return out;
}

}  // namespace drovix::market
