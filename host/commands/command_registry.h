// Binds handlers to the rows of the command table and runs a call end to end:
// decode the arguments, run the handler, write the result as JSON text. It
// also keeps the typed calls the handlers of the data commands wrap, for the
// callers inside the process.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "host/commands/command_args.h"
#include "host/commands/command_table.h"
#include "host/commands/result.h"
#include "host/commands/service_calls.h"

namespace drovix {

using CommandResult = Result<nlohmann::ordered_json>;
using CommandHandler = std::function<CommandResult(const CommandArgs&)>;

// A typed call's answer as its command's: the value written by `toJson`, or
// the call's error text unchanged.
template <class T, class ToJson>
CommandResult commandAnswer(const Result<T>& answer, ToJson toJson) {
    if (!answer) return fail(answer.error());
    return toJson(*answer);
}
// The same for a value JSON writes as it is (a text, a flag); a bare success
// is null.
template <class T>
CommandResult commandAnswer(const Result<T>& answer) {
    return commandAnswer(answer, [](const T& value) {
        if constexpr (std::is_same_v<T, Ok>)
            return nlohmann::ordered_json(nullptr);
        else
            return nlohmann::ordered_json(value);
    });
}

class CommandRegistry {
public:
    // Binds the handler of a command of the table. Binding a name outside the
    // table is a programming error (std::logic_error).
    void bind(std::string_view name, CommandHandler handler);

    bool isBound(std::string_view name) const;
    // True for the network commands, which the dispatcher runs on its pool.
    bool runsOnWorkerPool(std::string_view name) const;

    // Runs the whole call on the calling thread. Success is the JSON text of
    // the value (non-finite numbers written as null); failure is the error text.
    // Safe to call from several threads at once; a handler's exception becomes
    // its error text and never escapes.
    Result<std::string> invoke(std::string_view name, const nlohmann::json& args) const;

    static std::string unknownCommandText(std::string_view name);

    // The typed calls, filled by the same registration that binds their
    // commands; a call left empty is not bound here.
    ServiceCalls& calls() { return calls_; }
    const ServiceCalls& calls() const { return calls_; }

private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;
    ServiceCalls calls_;
};

}  // namespace drovix
