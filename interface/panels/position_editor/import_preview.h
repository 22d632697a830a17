// The screenshot import between recognition and writing: the rows the user
// reviews, the messages about them, and the confirm step that writes them
// over the non-US holdings. Nothing here talks to the host.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "host/local/position_rows.h"
#include "panels/position_editor/name_match.h"

namespace drovix::panels {

// A row of the import preview; `symbol` is "" while unresolved.
struct ImportRow {
    std::string id;
    std::string name;
    std::string symbol;
    double value = 0;
    double changePercent = 0;
    bool operator==(const ImportRow&) const = default;
};

// A row as the host recognised it.
using RecognizedRow = local::RecognizedPosition;

// A fresh id; the matched result's name and symbol when there is one. A
// figure that is no finite number reads as 0.
ImportRow previewRow(const RecognizedRow& row, const std::optional<SearchResult>& match);

// Fictitious rows that show the flow without a brokerage login.
std::vector<ImportRow> sampleImportRows();

inline constexpr const char* kSampleImportMessage = "这是虚构示例数据；可以体验更新流程，不会要求登录";
inline constexpr const char* kRecognisingMessage = "正在本机识别持仓截图…";
inline constexpr const char* kRecognitionFailedMessage = "图片识别失败，请换一张更清晰的原图";

// Rows still lacking a code (after trimming).
std::size_t unresolvedCount(const std::vector<ImportRow>& rows);
// The message after a recognition.
std::string recognitionMessage(const std::vector<ImportRow>& rows);
// "还有 {k} 条需要手动输入证券代码"; "" when every row has a code.
std::string unresolvedFooter(const std::vector<ImportRow>& rows);

// The text typed into a number field as the number it stores: 0 unless the
// whole text (trimmed) is a finite decimal number.
double numberOrZero(std::string_view text);

struct ImportOutcome {
    bool written = false;
    std::string message;
};

// "请先为「{names}」手动输入证券代码" while rows lack a code, else "".
std::string missingCodeMessage(const std::vector<ImportRow>& rows);

// The holdings a screenshot import replaces: every one of the group (of all
// groups for an empty id) but the US holdings. A screenshot shows one
// account, so the other accounts' holdings stay as they are.
std::set<std::string> holdingsReplacedByImport(const core::AppState& state, const std::string& groupId = {});

// What confirming would do, in the preview's words: a note per row (what a
// held security keeps and what the screenshot replaces, or why the row is not
// written) and the holdings that would go.
struct ImportNotes {
    struct Row {
        std::string text;
        bool held = false;  // the row updates a holding, which keeps its own figures
    };
    std::vector<Row> rows;  // one per preview row
    std::string removed;    // "" when no holding goes
};
ImportNotes importNotes(const core::AppState& state, const std::vector<ImportRow>& rows,
                        const std::string& groupId = {});

// Writes the rows over the non-US holdings of the latest state, keeping the
// US ones; a held security keeps its id, name, quantity, cost price and
// alert. Refuses (and writes nothing) while a row lacks a code or when there
// are no rows at all.
// New holdings join `groupId` (the first group for an empty id).
ImportOutcome confirmImport(core::AppState& state, const std::vector<ImportRow>& rows,
                            const std::string& groupId = {});

}  // namespace drovix::panels
