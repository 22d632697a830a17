// Runs host commands for the windows and view-models: network commands on a
// worker pool (several at once), every other command on the GUI thread. The
// completion callback always runs later on the dispatcher's (GUI) thread.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/commands/command_registry.h"

namespace drovix {

class Dispatcher : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(Result<std::string> jsonText)>;

    explicit Dispatcher(const CommandRegistry& registry, QObject* parent = nullptr);
    ~Dispatcher() override;  // waits for running network commands

    // `args` by value: a worker-pool command takes them along without a copy.
    void invoke(const std::string& command, nlohmann::json args, Completion done);

    const CommandRegistry& registry() const { return registry_; }

private:
    const CommandRegistry& registry_;
    QThreadPool pool_;
};

}  // namespace drovix
