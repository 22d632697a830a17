#include "host/platform/dispatcher.h"

#include <QMetaObject>
#include <QPointer>

#include <thread>

namespace drovix {

Dispatcher::Dispatcher(const CommandRegistry& registry, QObject* parent) : QObject(parent), registry_(registry) {
    // Network calls block on I/O, not CPU: allow more than one per core so a
    // slow service never holds up a quote refresh.
    pool_.setMaxThreadCount(static_cast<int>(std::max(8u, std::thread::hardware_concurrency() * 2)));
}

Dispatcher::~Dispatcher() { pool_.waitForDone(); }

void Dispatcher::invoke(const std::string& command, nlohmann::json args, Completion done) {
    QPointer<Dispatcher> self(this);
    auto deliver = [self, done = std::move(done)](Result<std::string> result) mutable {
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(), [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    };
    if (registry_.runsOnWorkerPool(command) && registry_.isBound(command)) {
        pool_.start([this, command, args = std::move(args), deliver = std::move(deliver)]() mutable {
            deliver(registry_.invoke(command, args));
        });
        return;
    }
    deliver(registry_.invoke(command, args));
}

void Dispatcher::onPool(std::function<void()> work) { pool_.start(std::move(work)); }

void Dispatcher::deliverHere(std::function<void()> deliver) {
    // The pool threads run only while the dispatcher lives (its destructor
    // waits for them), so `this` is still there to post to.
    QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
}

}  // namespace drovix
