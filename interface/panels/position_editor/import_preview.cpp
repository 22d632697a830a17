#include "panels/position_editor/import_preview.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/state_actions.h"
#include "core/text_util.h"
#include "host/bounded_json.h"

namespace drovix::panels {
namespace {

double numberField(const nlohmann::json& item, const char* key) {
    const auto found = item.find(key);
    if (found == item.end() || !found->is_number()) return 0;
    const double value = found->get<double>();
    return std::isfinite(value) ? value : 0;
}

}  // namespace

std::optional<std::vector<RecognizedRow>> recognizedRowsFromJson(std::string_view answer) {
    const auto json = parseBoundedJsonOrDiscarded(answer);
    if (!json.is_array()) return std::nullopt;
    std::vector<RecognizedRow> rows;
    for (const auto& item : json) {
        if (!item.is_object()) continue;
        const auto name = item.find("name");
        rows.push_back({name != item.end() && name->is_string() ? name->get<std::string>() : std::string(),
                        numberField(item, "value"), numberField(item, "changePercent")});
    }
    return rows;
}

ImportRow previewRow(const RecognizedRow& row, const std::optional<SearchResult>& match) {
    return {core::text::newUuid(), match ? match->name : row.name,
            match ? core::text::normalizedSymbol(match->symbol) : std::string(), row.value, row.changePercent};
}

std::vector<ImportRow> sampleImportRows() {
    return {{core::text::newUuid(), "纳指科技ETF景顺", "SZ159509", 76297.2, 2.278},
            {core::text::newUuid(), "纳指ETF广发", "SZ159941", 140132.1, 1.341},
            {core::text::newUuid(), "中概互联网ETF", "SH513050", 9846.2, -1.547}};
}

std::size_t unresolvedCount(const std::vector<ImportRow>& rows) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const ImportRow& row) {
        return core::text::trim(row.symbol).empty();
    }));
}

std::string recognitionMessage(const std::vector<ImportRow>& rows) {
    if (rows.empty()) return "没有识别到完整仓位，请换一张同时包含名称、市值和涨跌幅的截图";
    const std::string n = std::to_string(rows.size());
    if (const std::size_t k = unresolvedCount(rows); k > 0) {
        return "已识别 " + n + " 条仓位，还有 " + std::to_string(k) + " 条需要手动输入证券代码";
    }
    return "已识别 " + n + " 条仓位，请核对后更新；原有美股会保留";
}

std::string unresolvedFooter(const std::vector<ImportRow>& rows) {
    const std::size_t k = unresolvedCount(rows);
    return k > 0 ? "还有 " + std::to_string(k) + " 条需要手动输入证券代码" : std::string();
}

double numberOrZero(std::string_view text) {
    std::string trimmed = core::text::trim(text);
    std::string_view digits = trimmed;
    // A leading "+" is a plain number to the user; from_chars does not take it.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

std::string missingCodeMessage(const std::vector<ImportRow>& rows) {
    std::string names;
    bool missing = false;
    for (const auto& row : rows) {
        if (!core::text::trim(row.symbol).empty()) continue;
        if (missing) names += "、";
        names += core::text::trim(row.name);
        missing = true;
    }
    return missing ? "请先为「" + names + "」手动输入证券代码" : std::string();
}

ImportOutcome confirmImport(core::AppState& state, const std::vector<ImportRow>& rows) {
    // An empty list would wipe every non-US holding without replacing it.
    if (rows.empty()) return {};
    if (std::string refusal = missingCodeMessage(rows); !refusal.empty()) return {false, std::move(refusal)};

    const auto kept = std::count_if(state.positions.begin(), state.positions.end(),
                                    [](const core::Position& p) { return core::isUsHolding(p.symbol); });
    std::vector<core::Position> positions;
    for (const auto& row : rows) {
        positions.push_back({{}, core::text::trim(row.name), core::text::normalizedSymbol(row.symbol), row.value,
                             row.changePercent});
    }
    state = core::importPositions(std::move(state), std::move(positions), "replaceNonUS");
    return {true, kept > 0 ? "已写入截图仓位，并保留 " + std::to_string(kept) + " 条美股仓位"
                           : "已清空旧仓位并写入截图仓位"};
}

}  // namespace drovix::panels
