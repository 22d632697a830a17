#include "panels/position_editor/name_match.h"

#include <QString>

#include <algorithm>

#include "state/text_util.h"
#include <nlohmann/json.hpp>
#include "host/commands/bounded_json.h"

namespace drovix::panels {
namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The separators a name may carry between its parts; brackets are dropped
// only for scoring, because a search may need them ("(QDII)").
bool isNameSeparator(QChar c) {
    return c.isSpace() || c == u'\u00B7' || c == u'\u2022' || c == u'\u30FB' || c == u'_' || c == u'\u2014' ||
           c == u'\u2013' || c == u'-';
}

bool isBracket(QChar c) { return c == u'\uFF08' || c == u'\uFF09' || c == u'(' || c == u')'; }

QString stemOf(const QString& text) {
    qsizetype cut = text.size();
    for (const QString marker : {QStringLiteral("ETF"), QStringLiteral("LOF"), QStringLiteral("基金")}) {
        const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at >= 0) cut = std::min(cut, at);
    }
    return text.left(cut);
}

QString normalized(const QString& text) {
    QString out;
    for (const QChar c : text.toLower()) {
        if (!isNameSeparator(c) && !isBracket(c)) out.append(c);
    }
    return out;
}

}  // namespace

std::vector<SearchResult> searchResultsOf(std::vector<market::SearchResult> found) {
    std::vector<SearchResult> results;
    for (auto& result : found) {
        result.symbol = core::text::normalizedSymbol(result.symbol);
        if (!result.symbol.empty()) results.push_back(std::move(result));
    }
    return results;
}

std::string normalizedForMatch(std::string_view text) { return normalized(qs(text)).toStdString(); }

std::string nameStem(std::string_view text) { return stemOf(qs(text)).toStdString(); }

int matchScore(std::string_view a, std::string_view b) {
    const QString x = normalized(qs(a));
    const QString y = normalized(qs(b));
    if (x.isEmpty() || y.isEmpty()) return 0;
    if (x == y) return 140;
    const qsizetype shorter = std::min(x.size(), y.size());
    if (shorter >= 4 && (x.contains(y) || y.contains(x))) return 110 + static_cast<int>(shorter);
    qsizetype prefix = 0;
    while (prefix < shorter && x[prefix] == y[prefix]) ++prefix;
    int score = prefix >= 4 ? 60 + static_cast<int>(prefix) : 0;
    const QString stem = stemOf(x);
    if (stem.size() >= 3 && stem == stemOf(y)) score = std::max(score, 70);
    return score;
}

std::vector<std::string> matchQueries(std::string_view name) {
    const QString trimmed = qs(name).trimmed();
    QString compact;
    for (const QChar c : trimmed) {
        if (!isNameSeparator(c)) compact.append(c);
    }
    const QString stem = stemOf(compact);
    std::vector<std::string> queries;
    for (const QString& query : {trimmed, compact, stem.size() >= 2 ? stem : QString()}) {
        const std::string text = query.toStdString();
        if (!text.empty() && std::find(queries.begin(), queries.end(), text) == queries.end()) queries.push_back(text);
    }
    return queries;
}

void collectResults(std::vector<SearchResult>& collected, const std::vector<SearchResult>& found) {
    for (const auto& result : found) {
        auto same = std::find_if(collected.begin(), collected.end(),
                                 [&](const SearchResult& known) { return known.symbol == result.symbol; });
        if (same != collected.end()) {
            *same = result;
        } else {
            collected.push_back(result);
        }
    }
}

std::optional<SearchResult> bestMatch(std::string_view name, const std::vector<SearchResult>& candidates) {
    const SearchResult* best = nullptr;
    int bestScore = kMinimumMatchScore - 1;
    bool tied = false;
    for (const auto& candidate : candidates) {
        const int score = matchScore(candidate.name, name);
        if (score > bestScore) {
            best = &candidate;
            bestScore = score;
            tied = false;
        } else if (score == bestScore && best) {
            tied = true;
        }
    }
    if (!best || tied) return std::nullopt;
    return *best;
}

}  // namespace drovix::panels
