/*
 * Looks up a command's handler and table row, decodes the arguments, runs the handler and dumps
 * its value as JSON text. bind fills the handler map and invoke only reads it, so binding must be
 * finished before calls arrive on several threads. A handler's exceptions come back as an Error.
 */
#include "host/commands/command_registry.h"

#include <exception>
#include <stdexcept>

namespace drovix {

// Binding a name again replaces its earlier handler.
void CommandRegistry::bind(std::string_view name, CommandHandler handler) {
    if (!findCommandSpec(name)) throw std::logic_error("not a command of the table: " + std::string(name));
    handlers_[std::string(name)] = std::move(handler);
}

bool CommandRegistry::isBound(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

bool CommandRegistry::runsOnWorkerPool(std::string_view name) const {
    const auto* spec = findCommandSpec(name);
    return spec && spec->runsOnWorkerPool;
}

std::string CommandRegistry::unknownCommandText(std::string_view name) {
    return "command " + std::string(name) + " not found";
}

Result<std::string> CommandRegistry::invoke(std::string_view name, const nlohmann::json& args) const {
    const auto handler = handlers_.find(name);
    const auto* spec = findCommandSpec(name);
    if (handler == handlers_.end() || !spec) return fail(unknownCommandText(name), ErrorKind::Unavailable);

    auto decoded = decodeArgs(name, spec->args, args);
    if (!decoded) return fail(decoded.error());

    try {
        auto result = handler->second(decoded.value());
        // Hands on the whole Error so that its kind survives; fail(result.error()) would reset it
        // to Failed.
        if (!result) return result.failure();
        // NaN and infinities are written as null by the serializer; invalid
        // UTF-8 in a text makes it throw, which becomes the call's error.
        return result.value().dump();
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unknown failure in command " + std::string(name));
    }
}

}  // namespace drovix
