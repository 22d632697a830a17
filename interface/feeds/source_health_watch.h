// The pet window's look at the outside sources: every half minute it reads
// the health the host has recorded (no request goes out for it) and keeps
// the one notice the holdings panel's status line shows when a source the
// user relies on has been failing for ten minutes of its market's trading
// time. The notice is a line of text, never a notification, so a long outage
// says so once and nothing more.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "state/source_health.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

inline constexpr int kSourceHealthLookMs = 30000;

class SourceHealthWatch : public WindowLoop {
    Q_OBJECT
    // "财联社电报暂时无法获取", or "" while every relied-on source is well.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
public:
    explicit SourceHealthWatch(LoopContext context, QObject* parent = nullptr);
    ~SourceHealthWatch() override;

    void start() override;
    void stop() override;

    // What the timer does; public so tests beat it themselves.
    void look();

    const QString& notice() const { return notice_; }

signals:
    void noticeChanged();

private:
    void absorb(const std::vector<core::SourceHealth>& report);

    std::unique_ptr<core::Delay> beat_;
    core::SourceOutageWatch outages_;
    QString notice_;
    bool inFlight_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::pet
