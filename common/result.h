#pragma once
// A value or an error message, for operations that can fail; Result<void> for those that
// give nothing back.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tabby {

struct Error {
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const std::string& error() const { return std::get<Error>(state_).message; }

private:
    std::variant<T, Error> state_;
};

// Success or an error message. It has no conversion to bool, unlike the valued form, so a
// check reads which way it goes: `if (!saved.ok())`.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    const std::string& error() const { return error_->message; }

private:
    std::optional<Error> error_;
};

}  // namespace tabby
