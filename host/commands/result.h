// Errors as values: every service boundary answers with a value or one error text.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace drovix {

// What kind of failure, for the callers that act on it; everyone else shows
// or logs the message.
enum class ErrorKind {
    Failed,       // the operation ran and failed (network, file, parse, service)
    Unavailable,  // nothing here can answer it (no such command, no host shell)
};

struct Error {
    std::string message;
    ErrorKind kind = ErrorKind::Failed;
};

inline Error fail(std::string message, ErrorKind kind = ErrorKind::Failed) { return Error{std::move(message), kind}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const { return std::get<1>(state_).message; }
    ErrorKind errorKind() const { return std::get<1>(state_).kind; }
    // The whole error, to hand on unchanged.
    const Error& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

struct Ok {};
using Status = Result<Ok>;
inline Status success() { return Ok{}; }

}  // namespace drovix
