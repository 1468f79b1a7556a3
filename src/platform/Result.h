#pragma once
/// A small result type for fallible loading: either a value or an error
/// message meant for the log. Loading code returns this instead of asserting.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orbit {

/// The error half of a result: one human-readable message.
struct Error {
    std::string message; ///< what went wrong and where (file, object, field)
};

template <typename T> class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    /// The value; only valid when ok().
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    /// The error message; only valid when !ok().
    const std::string& error() const { return std::get<Error>(state_).message; }

private:
    std::variant<T, Error> state_;
};

/// A result with no value: success or an error message.
class Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error.message)) {}
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return *error_; }

private:
    std::optional<std::string> error_;
};

} // namespace orbit
