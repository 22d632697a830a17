/*
 * Turns news stories and holdings into comparable text keys, and provider time texts into one
 * sortable format. Title keys let a story be recognised under another id, and markNotified merges
 * such keys into a capped list in the state. Holdings yield two different sets: search queries,
 * handed out in rotating batches, and lower-case match keys for filtering. Fetched items must pass
 * through readFetchedNews before arrangeFetchedNews, because sorting reads the normalised time.
 * Only the rotation keeps state between calls.
 */
#include "feeds/news_keys.h"

#include <QDateTime>
#include <QString>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "state/app_state_codec.h"
#include "state/text_util.h"
#include "feeds/quote_merge.h"

namespace drovix::pet {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The masks cover all Unicode letter and number categories, so Chinese characters and accented
// letters pass, while punctuation, symbols, spaces and combining marks do not.
bool isLetterOrDigit(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "2026-05-01" at the start of the text.
bool startsWithDate(std::string_view text) {
    if (text.size() < 10) return false;
    for (std::size_t i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::size_t codePointCount(std::string_view text) { return static_cast<std::size_t>(fromUtf8(text).countChar32()); }

}  // namespace

std::string lowerCase(std::string_view text) {
    icu::UnicodeString s = fromUtf8(text);
    s.toLower(icu::Locale::getRoot());
    return toUtf8(s);
}

std::string titleKey(std::string_view title) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    icu::UnicodeString folded = fromUtf8(title);
    // If the normaliser is unavailable or fails, the key is built from the unnormalised title, so
    // a key still comes back.
    if (U_SUCCESS(status)) {
        icu::UnicodeString normalised = nfkc->normalize(folded, status);
        if (U_SUCCESS(status)) folded = normalised;
    }
    // The root locale keeps keys the same on every machine; under Turkish rules, for example, "I"
    // would lower to a dotless i and stored keys would stop matching.
    folded.toLower(icu::Locale::getRoot());

    icu::UnicodeString kept;
    for (int32_t i = 0; i < folded.length();) {
        const UChar32 c = folded.char32At(i);
        if (isLetterOrDigit(c)) kept.append(c);
        // Characters outside the BMP take two UTF-16 units, so the step depends on the character
        // just read.
        i += U16_LENGTH(c);
    }
    if (kept.length() > static_cast<int32_t>(kTitleKeyLength)) {
        int32_t cut = static_cast<int32_t>(kTitleKeyLength);
        if (U16_IS_LEAD(kept.charAt(cut - 1))) --cut;  // never keep half a character
        kept.truncate(cut);
    }
    // The fallback uses the original title, neither normalised nor cut, so that different titles
    // made only of symbols do not all collapse into the bare prefix.
    if (kept.isEmpty()) return "title-" + lowerCase(title);
    return "title-" + toUtf8(kept);
}

std::vector<std::string> notificationKeys(const core::NewsItem& item) {
    std::vector<std::string> keys;
    if (!item.id.empty()) keys.push_back(item.id);
    if (!item.title.empty()) keys.push_back(titleKey(item.title));
    return keys;
}

bool alreadyNotified(const core::NewsItem& item, const std::unordered_set<std::string>& notifiedKeys) {
    const auto keys = notificationKeys(item);
    // One matching key is enough, so a known title counts as notified even when it arrives with a
    // new id.
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return notifiedKeys.contains(key); });
}

std::string sourceSignature(const core::Preferences& preferences) {
    std::string providers;
    for (const auto& id : preferences.newsProviders) {
        if (!providers.empty()) providers += ',';
        providers += id;
    }
    return providers + "|" + (preferences.newsHoldingsOnly ? "true" : "false");
}

bool providersDiffer(const std::string& signatureA, const std::string& signatureB) {
    // Cuts at the last bar, which sourceSignature places right before the switch. "a,b|true" and
    // "a,b|false" both reduce to "a,b" and so do not differ.
    return signatureA.substr(0, signatureA.rfind('|')) != signatureB.substr(0, signatureB.rfind('|'));
}

std::vector<HoldingNewsQuery> holdingNewsQueries(const std::vector<core::Position>& positions) {
    std::vector<HoldingNewsQuery> queries;
    for (const auto& position : positions) {
        const std::string name = core::text::trim(position.name);
        if (name.empty()) continue;
        std::string digits;
        for (const char c : position.symbol)
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        // "SH600519" gives the query "600519", while "USAAPL" has no digits and falls back to the
        // name. The name is kept in `stock` either way.
        HoldingNewsQuery query{name, digits.size() >= 4 ? digits : name};
        if (std::find(queries.begin(), queries.end(), query) == queries.end()) queries.push_back(std::move(query));
    }
    return queries;
}

std::vector<HoldingNewsQuery> HoldingQueryRotation::next(const std::vector<HoldingNewsQuery>& all) {
    if (all.empty()) return {};
    // The remainder keeps the start inside the list even when holdings were removed since the last
    // call. With 8 holdings the starts run 0, 6, 4, 2 and then 0 again.
    const std::size_t start = counter_ % all.size();
    // The smaller of the two counts stops a short list from repeating a holding within one batch.
    const std::size_t count = std::min(kHoldingQueriesPerFetch, all.size());
    std::vector<HoldingNewsQuery> batch;
    for (std::size_t i = 0; i < count; ++i) batch.push_back(all[(start + i) % all.size()]);
    counter_ = start + count;
    return batch;
}

std::vector<std::string> holdingMatchKeys(const std::vector<core::Position>& positions) {
    std::vector<std::string> keys;
    auto add = [&](std::string key) {
        // Length is counted in code points, not bytes: one Chinese character is three bytes in
        // UTF-8 but still too short to be a key.
        if (codePointCount(key) >= 2 && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    };
    for (const auto& position : positions) {
        add(lowerCase(core::text::trim(position.name)));
        const std::string symbol = core::text::asciiLower(core::text::trim(position.symbol));
        add(symbol);
        // At most one prefix is removed. "sh600519" adds "600519" beside the full symbol; "hk9"
        // keeps only the full form, because "9" is too short.
        for (const char* prefix : {"sh", "sz", "bj", "hk", "us"}) {
            if (symbol.rfind(prefix, 0) == 0) {
                add(symbol.substr(2));
                break;
            }
        }
    }
    return keys;
}

std::string normalizedPublishedAt(std::string_view raw) {
    const QString text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    if (raw.size() >= 10 && raw.size() <= 13 && allDigits(raw)) {
        const core::EpochMs value = std::stoll(std::string(raw));
        // Lengths of 10 to 12 digits are seconds and are scaled to milliseconds: 1767225600
        // becomes 1767225600000.
        return isoText(raw.size() == 13 ? value : value * 1000);
    }
    QDateTime instant;
    if (startsWithDate(raw) && raw.size() > 10 && raw[10] == ' ') {
        // Chinese providers write wall-clock times in Beijing time without saying so.
        QString iso = text;
        // The first ten characters are known to be ASCII here, so index 10 is the same position in
        // the UTF-16 text as in the raw bytes.
        iso[10] = QLatin1Char('T');
        instant = QDateTime::fromString(iso + QStringLiteral("+08:00"), Qt::ISODateWithMs);
    } else if (raw.size() == 10 && startsWithDate(raw)) {
        // A bare date is midnight UTC, as date texts have always been read.
        instant = QDateTime::fromString(text, Qt::ISODate);
        // Qt reads a date without an offset as local time, so the date is rebuilt at midnight UTC
        // to give the same instant in every time zone.
        if (instant.isValid()) instant = QDateTime(instant.date(), QTime(0, 0), Qt::UTC);
    } else if (startsWithDate(raw)) {
        instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    } else {
        instant = QDateTime::fromString(text, Qt::RFC2822Date);
    }
    return isoText(instant.isValid() ? instant.toMSecsSinceEpoch() : 0);
}

core::EpochMs publishedInstant(std::string_view isoTextValue) {
    const QDateTime instant = QDateTime::fromString(
        QString::fromUtf8(isoTextValue.data(), static_cast<qsizetype>(isoTextValue.size())), Qt::ISODateWithMs);
    return instant.isValid() ? instant.toMSecsSinceEpoch() : 0;
}

std::vector<core::NewsItem> readFetchedNews(std::vector<core::NewsItem> items) {
    for (auto& item : items) item.publishedAt = normalizedPublishedAt(item.publishedAt);
    return items;
}

std::vector<core::NewsItem> arrangeFetchedNews(std::vector<core::NewsItem> items, bool holdingsOnly,
                                               const std::vector<core::Position>& positions) {
    if (holdingsOnly) {
        const auto keys = holdingMatchKeys(positions);
        // With no usable keys, none_of is true for every item, so holdings-only without holdings
        // gives an empty list.
        std::erase_if(items, [&](const core::NewsItem& item) {
            // The text is lowered the same way as the holding names, which the plain substring
            // search relies on. The space keeps the stock and the title from running together.
            const std::string text = lowerCase(item.stock + " " + item.title);
            return std::none_of(keys.begin(), keys.end(),
                                [&](const std::string& key) { return text.find(key) != std::string::npos; });
        });
    }
    // Pairing each item with its instant parses every time text once instead of in every
    // comparison.
    std::vector<std::pair<core::EpochMs, core::NewsItem>> timed;
    timed.reserve(items.size());
    for (auto& item : items) timed.emplace_back(publishedInstant(item.publishedAt), std::move(item));
    // Stable sorting leaves items with equal times in the order they arrived. Unreadable times
    // count as 0 and sink below current news.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (timed.size() > kNewsKept) timed.resize(kNewsKept);
    std::vector<core::NewsItem> out;
    out.reserve(timed.size());
    for (auto& [at, item] : timed) out.push_back(std::move(item));
    return out;
}

core::AppState markNotified(core::AppState state, const std::vector<std::string>& keys) {
    if (keys.empty()) return state;
    std::vector<std::string> merged;
    std::unordered_set<std::string> seen;
    // Stored keys come first, so a key seen again keeps its old place and is not renewed. as_const
    // gives both list elements the same pointer type.
    for (const std::vector<std::string>* list : {&std::as_const(state.notifiedNewsIDs), &keys})
        for (const auto& key : *list)
            if (seen.insert(key).second) merged.push_back(key);
    // New keys are at the end, so trimming from the front drops the oldest ones.
    if (merged.size() > kNotifiedKeysKept)
        merged.erase(merged.begin(), merged.end() - static_cast<std::ptrdiff_t>(kNotifiedKeysKept));
    state.notifiedNewsIDs = std::move(merged);
    return state;
}

}  // namespace drovix::pet
