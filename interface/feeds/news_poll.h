// The pet window's news loop: a fetch at start, on every change of the news
// sources and every minute, one at a time. The first fetch after installing
// or after a change of sources only sets a baseline; later, stories not seen
// before wait in a pending set and go out as one desktop notification no
// more often than the user's push interval. The set and the push clock live
// in memory only, so a restart counts the interval from the start.
#pragma once

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "pet/desktop_notifications.h"
#include "feeds/news_fetch.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

inline constexpr int kNewsPollIntervalMs = 60000;

// The one notice for the pending stories, newest first.
DesktopNotice newsNotice(const std::vector<core::NewsItem>& newestFirst, bool holdingsOnly);

class NewsPoll : public WindowLoop {
    Q_OBJECT
public:
    // Without a notifier (outside the host shell) found stories only wait.
    NewsPoll(LoopContext context, std::shared_ptr<Notifier> notifier, QObject* parent = nullptr);
    ~NewsPoll() override;

    void start() override;
    void stop() override;
    void onHydrated() override;
    void onStateChanged() override;

    // What the timer does every minute; public so tests beat it themselves.
    void tick();

    bool isFetching() const { return inFlight_; }
    std::size_t pendingCount() const { return pending_.size(); }

signals:
    // A fetch ended, with or without a notification.
    void fetchFinished();

private:
    void fetch();
    void absorb(const core::AppState& started, std::vector<core::NewsItem> fetched);
    void finish();

    std::shared_ptr<Notifier> notifier_;
    NewsFetch fetcher_;
    std::unique_ptr<core::Delay> beat_;
    std::map<std::string, core::NewsItem> pending_;  // by id
    core::EpochMs lastPush_ = 0;
    std::string signature_;  // of the sources the stored news came from
    bool inFlight_ = false;
    bool heldBack_ = false;  // a fetch asked for before the stored record was read
    bool refetch_ = false;   // the sources changed while a fetch was out
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::pet
