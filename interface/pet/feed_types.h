// The background loops the pet window's QML reads (the quote poll's state,
// the sources' notice). Their library has no QML module of its own, so the
// pet's module registers them, as types QML may hold but not create.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

#include "feeds/quote_poll.h"
#include "feeds/source_health_watch.h"

namespace drovix::pet {

struct QuotePollForeign {
    Q_GADGET
    QML_FOREIGN(drovix::pet::QuotePoll)
    QML_ANONYMOUS
};

struct SourceHealthWatchForeign {
    Q_GADGET
    QML_FOREIGN(drovix::pet::SourceHealthWatch)
    QML_ANONYMOUS
};

}  // namespace drovix::pet
