#include "panels/position_editor/import_preview.h"

#include <charconv>
#include <cmath>

#include "state/account_groups.h"
#include "state/holdings_import.h"
#include "state/state_actions.h"
#include "state/text_util.h"

namespace drovix::panels {
namespace {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

ImportRow previewRow(const RecognizedRow& row, const std::optional<SearchResult>& match) {
    return {core::text::newUuid(), match ? match->name : row.name,
            match ? core::text::normalizedSymbol(match->symbol) : std::string(), finiteOrZero(row.value),
            finiteOrZero(row.changePercent)};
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

std::set<std::string> holdingsReplacedByImport(const core::AppState& state, const std::string& groupId) {
    std::set<std::string> ids;
    for (const auto& position : core::positionsInGroup(state, groupId)) {
        if (!core::isUsHolding(position.symbol)) ids.insert(position.id);
    }
    return ids;
}

namespace {

std::vector<core::Position> positionsOf(const std::vector<ImportRow>& rows, const std::string& groupId) {
    std::vector<core::Position> positions;
    for (const auto& row : rows) {
        core::Position position{{}, core::text::trim(row.name), core::text::normalizedSymbol(row.symbol), row.value,
                                row.changePercent};
        position.groupID = groupId;
        positions.push_back(std::move(position));
    }
    return positions;
}

// A row naming a security the import leaves alone: a US holding of the
// account, or a holding of another account.
std::string keptNote(const core::AppState& state, const core::Position* held, const std::string& groupId) {
    if (held && !groupId.empty() && held->groupID != groupId)
        return "已在「" + core::groupCaption(state, held->groupID) + "」中，保持原样，这一行不会写入";
    return "已有这只美股，保持原样，这一行不会写入";
}

std::string joined(const std::vector<std::string>& parts, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += i + 1 == parts.size() ? last : "、";
        text += parts[i];
    }
    return text;
}

// "已在持仓中：保留数量、成本价和价格提醒，只更新持仓市值和涨跌幅"; the name
// the holding keeps is said only where the row spells it otherwise.
std::string heldNote(const core::AppState& state, const core::Position& held, const ImportRow& row) {
    std::vector<std::string> kept;
    if (core::text::trim(row.name) != held.name) kept.push_back("名称「" + held.name + "」");
    if (held.quantity) kept.push_back("数量");
    if (held.costPrice) kept.push_back("成本价");
    if (state.priceAlerts.contains(held.id)) kept.push_back("价格提醒");
    const std::string replaced = "只更新持仓市值和涨跌幅";
    return kept.empty() ? "已在持仓中：" + replaced : "已在持仓中：保留" + joined(kept, "和") + "，" + replaced;
}

std::string removedNote(const core::AppState& state, const std::vector<std::string>& ids) {
    if (ids.empty()) return {};
    constexpr std::size_t kNamesShown = 5;
    std::vector<std::string> names;
    bool alerts = false;
    for (const auto& id : ids) {
        alerts = alerts || state.priceAlerts.contains(id);
        const core::Position* position = state.findPosition(id);
        if (!position || names.size() == kNamesShown) continue;
        names.push_back(position->name.empty() ? position->symbol : position->name);
    }
    std::string text = "截图中没有的 " + std::to_string(ids.size()) + " 条持仓将被移除：" + joined(names, "、");
    if (ids.size() > names.size()) text += " 等";
    return alerts ? text + "（连同价格提醒）" : text;
}

}  // namespace

ImportNotes importNotes(const core::AppState& state, const std::vector<ImportRow>& rows, const std::string& groupId) {
    const auto plan =
        core::planImport(state.positions, positionsOf(rows, groupId), holdingsReplacedByImport(state, groupId));
    ImportNotes notes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& planned = plan.rows[i];
        ImportNotes::Row note;
        switch (planned.fate) {
            case core::ImportFate::Added: note.text = "新增持仓"; break;
            case core::ImportFate::Updated:
                note = {heldNote(state, *state.findPosition(planned.holdingId), rows[i]), true};
                break;
            case core::ImportFate::Kept: note.text = keptNote(state, state.findPosition(planned.holdingId), groupId); break;
            case core::ImportFate::Repeated: note.text = "后面还有同一代码的行，只写入最后一行"; break;
            case core::ImportFate::Dropped:
                // A row without a code has its own warning; one without a name is left out.
                if (!core::text::trim(rows[i].symbol).empty()) note.text = "没有名称，这一行不会写入";
                break;
        }
        notes.rows.push_back(std::move(note));
    }
    notes.removed = removedNote(state, plan.removedIds);
    return notes;
}

ImportOutcome confirmImport(core::AppState& state, const std::vector<ImportRow>& rows, const std::string& groupId) {
    // An empty list would wipe every non-US holding without replacing it.
    if (rows.empty()) return {};
    if (std::string refusal = missingCodeMessage(rows); !refusal.empty()) return {false, std::move(refusal)};

    const auto replaced = holdingsReplacedByImport(state, groupId);
    const auto positions = positionsOf(rows, groupId);
    const auto plan = core::planImport(state.positions, positions, replaced);
    // The US holdings of the account the screenshot is of.
    const auto kept = core::positionsInGroup(state, groupId).size() - replaced.size();
    const auto updated = std::count_if(plan.rows.begin(), plan.rows.end(), [](const core::ImportPlan::Row& row) {
        return row.fate == core::ImportFate::Updated;
    });
    state = core::importPositions(std::move(state), positions, replaced);

    const std::string usKept = "并保留 " + std::to_string(kept) + " 条美股仓位";
    if (updated > 0) {
        return {true, "已写入截图仓位：" + std::to_string(updated) + " 条原有仓位只更新了市值和涨跌幅" +
                          (kept > 0 ? "，" + usKept : std::string())};
    }
    return {true, kept > 0 ? "已写入截图仓位，" + usKept : "已清空旧仓位并写入截图仓位"};
}

}  // namespace drovix::panels
