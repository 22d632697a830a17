/*
 * Stories are fetched one request at a time and handed to absorb(), which either records them as a
 * known baseline or picks out those neither hidden nor notified and gathers them into one notice.
 * start(), the beat, onHydrated() and onStateChanged() all ask through fetch(), and a fetch ends
 * in finish(), which frees the slot and starts the refetch owed after a change of sources. Stored
 * news, the baseline flag and the notified keys change through state.update(), which may call back
 * into onStateChanged(); the pending set and the push clock stay in the object.
 */
#include "feeds/news_poll.h"

#include <QLoggingCategory>

#include <algorithm>
#include <unordered_set>

#include "feeds/news_keys.h"

// The default threshold is warnings, so the qCInfo line about a failed fetch shows only when the
// category is turned up.
Q_LOGGING_CATEGORY(lcNews, "drovix.news", QtWarningMsg)

namespace drovix::pet {
namespace {

constexpr core::EpochMs kMinuteMs = 60000;

// One flat list in story order; a story can add several keys, such as its id and its title key.
std::vector<std::string> keysOf(const std::vector<core::NewsItem>& items) {
    std::vector<std::string> keys;
    for (const auto& item : items)
        for (auto& key : notificationKeys(item)) keys.push_back(std::move(key));
    return keys;
}

// A story without an id is keyed by its title, so two such stories with the same title key share
// one pending entry.
std::string pendingKey(const core::NewsItem& item) { return item.id.empty() ? titleKey(item.title) : item.id; }

}  // namespace

// The newest story must stand in front, since link and body come from it; an empty list gives a
// default notice. One story shows its own stock and title, while three give "新增 3 条 · " and the
// newest title.
DesktopNotice newsNotice(const std::vector<core::NewsItem>& newestFirst, bool holdingsOnly) {
    if (newestFirst.empty()) return {};
    const core::NewsItem& newest = newestFirst.front();
    DesktopNotice notice;
    notice.link = newest.link;
    if (newestFirst.size() == 1) {
        notice.title = newest.stock + " · 最新资讯";
        notice.body = newest.title;
    } else {
        notice.title = holdingsOnly ? "持仓资讯更新" : "财经资讯更新";
        notice.body = "新增 " + std::to_string(newestFirst.size()) + " 条 · " + newest.title;
    }
    return notice;
}

NewsPoll::NewsPoll(LoopContext context, std::shared_ptr<Notifier> notifier, QObject* parent)
    : WindowLoop(std::move(context), parent), notifier_(std::move(notifier)) {
    // The delay is armed again before the tick, so the next beat comes even when tick() finds a
    // fetch still out.
    beat_ = this->context().timeline->makeDelay([this] {
        beat_->start(kNewsPollIntervalMs);
        tick();
    });
}

// Callbacks held by the fetcher and the notifier own a copy of alive_, so they can still read
// false here after the object is gone and return before touching a member.
NewsPoll::~NewsPoll() { *alive_ = false; }

void NewsPoll::start() {
    // The push interval counts from here, so a story found right after the start still waits a
    // whole interval.
    lastPush_ = context().now();
    // Before the stored record is read the signature stays empty, and onStateChanged() then
    // returns without taking the stored sources for a change.
    if (context().state.hydrated()) signature_ = sourceSignature(context().state.latest().preferences);
    fetch();
    beat_->start(kNewsPollIntervalMs);
}

void NewsPoll::stop() { beat_->stop(); }

void NewsPoll::tick() { fetch(); }

void NewsPoll::onHydrated() {
    // The stored sources are where the stored news came from: no change.
    signature_ = sourceSignature(context().state.latest().preferences);
    // The flag is cleared as it is tested, so several held-back beats lead to one fetch.
    if (std::exchange(heldBack_, false)) fetch();
}

void NewsPoll::onStateChanged() {
    if (!context().state.hydrated() || signature_.empty()) return;
    const std::string now = sourceSignature(context().state.latest().preferences);
    if (now == signature_) return;
    // Compared before signature_ is overwritten. Only other providers empty the stored list; a
    // holdings switch alone keeps it until the next answer.
    const bool providersChanged = providersDiffer(now, signature_);
    signature_ = now;  // before the update below, which comes back here
    pending_.clear();
    lastPush_ = context().now();
    context().state.update([providersChanged](core::AppState state) {
        if (providersChanged) state.news.clear();
        state.newsBaselineEstablished = false;
        return state;
    });
    if (inFlight_) {
        refetch_ = true;  // what is out now answers for the old sources
        return;
    }
    fetch();
}

void NewsPoll::fetch() {
    const LoopContext& ctx = context();
    // A request during a running fetch is dropped, not queued; the next beat asks again.
    if (inFlight_ || !ctx.calls.news) return;
    if (!ctx.state.hydrated()) {
        heldBack_ = true;
        return;
    }
    inFlight_ = true;
    // The sources are read from the state as it is now, so only a later change can outdate this
    // fetch.
    refetch_ = false;
    const auto alive = alive_;
    // The callback keeps this copy alive, because absorb() needs the baseline flag as it stood
    // when the fetch began.
    auto started = std::make_shared<core::AppState>(ctx.state.latest());
    fetcher_.run(*started, ctx.calls.news, [this, alive, started](Result<std::vector<core::NewsItem>> fetched) {
        if (!*alive) return;
        if (!fetched) {
            qCInfo(lcNews).noquote() << "news fetch failed:" << QString::fromStdString(fetched.error());
            finish();
            return;
        }
        // refetch_ is left set on purpose: finish() reads it and asks the new sources at once.
        if (refetch_) {
            finish();
            return;
        }
        absorb(*started, std::move(fetched).value());
    });
}

void NewsPoll::absorb(const core::AppState& started, std::vector<core::NewsItem> fetched) {
    const LoopContext& ctx = context();
    const core::EpochMs now = ctx.now();

    if (!started.newsBaselineEstablished) {
        // What is there at the first look is known already: never notified.
        const auto keys = keysOf(fetched);
        ctx.state.update([fetched, keys](core::AppState state) {
            state.news = fetched;
            state.newsBaselineEstablished = true;
            return markNotified(std::move(state), keys);
        });
        pending_.clear();
        lastPush_ = now;
        finish();
        return;
    }

    // Judged on the latest lists, so stories hidden or notified meanwhile count.
    const core::AppState& latest = ctx.state.latest();
    const std::unordered_set<std::string> hidden(latest.hiddenNewsIDs.begin(), latest.hiddenNewsIDs.end());
    const std::unordered_set<std::string> notified(latest.notifiedNewsIDs.begin(), latest.notifiedNewsIDs.end());
    std::vector<core::NewsItem> fresh;
    for (const auto& item : fetched)
        if (!hidden.contains(item.id) && !alreadyNotified(item, notified)) fresh.push_back(item);

    // A copy, because latest refers into the state, which the update below may replace while
    // newsHoldingsOnly is still needed after it.
    const core::Preferences preferences = latest.preferences;
    std::vector<std::string> marked;
    std::vector<core::NewsItem> batch;
    if (preferences.notificationsEnabled) {
        for (auto& item : fresh) {
            // One story from two providers in the same minute is one story.
            const bool sameStoryPending =
                !item.title.empty() && std::any_of(pending_.begin(), pending_.end(), [&](const auto& entry) {
                    // An entry with the same key does not count as a double, so a story fetched
                    // again refreshes its own pending entry; under another key the one already
                    // waiting stays.
                    return entry.first != pendingKey(item) && !entry.second.title.empty() &&
                           titleKey(entry.second.title) == titleKey(item.title);
                });
            if (!sameStoryPending) pending_.insert_or_assign(pendingKey(item), std::move(item));
        }
        // A story can be hidden while it waits, so the whole set is checked again, not just this
        // answer.
        std::erase_if(pending_, [&](const auto& entry) { return hidden.contains(entry.second.id); });
        // An interval of 0 or less counts as one minute; 5 gives 300000 ms.
        const core::EpochMs interval = std::max(1, preferences.newsPushIntervalMinutes) * kMinuteMs;
        if (!pending_.empty() && now - lastPush_ >= interval && notifier_) {
            for (auto& [key, item] : pending_) batch.push_back(std::move(item));
            // The map yields stories in key order, but newsNotice() needs the newest first.
            std::stable_sort(batch.begin(), batch.end(), [](const core::NewsItem& a, const core::NewsItem& b) {
                return publishedInstant(a.publishedAt) > publishedInstant(b.publishedAt);
            });
            // Emptied either way: refused stories come back as new next time.
            pending_.clear();
            lastPush_ = now;
        }
    } else {
        // Stories that came while notifications were off are never offered later.
        marked = keysOf(fresh);
        pending_.clear();
        lastPush_ = now;
    }

    // Stories in the batch are not marked here, only once the notifier reports them shown.
    // inFlight_ is still set, so a change of sources noticed during this update leads to a refetch
    // and not to a second fetch alongside.
    ctx.state.update([fetched = std::move(fetched), marked](core::AppState state) {
        state.news = fetched;
        return markNotified(std::move(state), marked);
    });

    if (batch.empty()) {
        finish();
        return;
    }
    const auto alive = alive_;
    // The fetch counts as out until the notifier calls back, so no other fetch can offer these
    // stories before they are marked.
    notifier_->notify(newsNotice(batch, preferences.newsHoldingsOnly),
                      [this, alive, keys = keysOf(batch)](bool shown) {
                          if (!*alive) return;
                          if (shown)
                              context().state.update(
                                  [&keys](core::AppState state) { return markNotified(std::move(state), keys); });
                          finish();
                      });
}

void NewsPoll::finish() {
    // Cleared before the signal and the refetch, since fetch() returns at once while it is set.
    inFlight_ = false;
    emit fetchFinished();
    if (std::exchange(refetch_, false)) fetch();
}

}  // namespace drovix::pet
