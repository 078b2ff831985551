#pragma once
// How an operation that can fail says so, everywhere in the game: a Status (fine, or why not) or a
// Result<V> (the value, or why there is none). The words are the first problem met, written for a
// log line; the caller decides whether and how to log them. Both are [[nodiscard]]: a failure
// cannot be dropped by accident, only on purpose, with a (void) and a comment saying who logged it.
//
// Parsing keeps its sticky readers (NetReader and the batch reader): a reader fails once and reads
// zeros after, and its owner turns the first failure into a Status when the parse is over.
#include <string>
#include <type_traits>
#include <utility>

class [[nodiscard]] Status {
public:
    static Status Success() { return Status(); }
    // A failure always says something, so that Ok() (no words) cannot be mistaken for one.
    static Status Failure(std::string message) {
        Status s;
        s.error_ = message.empty() ? std::string("unspecified failure") : std::move(message);
        return s;
    }

    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    Status() = default;
    std::string error_;
};

// On failure the value is default-constructed, so a careless caller reads nothing rather than
// garbage.
template <class V>
class [[nodiscard]] Result {
public:
    // Implicit, so that `return value;` reads well, also for a value that converts to V.
    template <class U = V, std::enable_if_t<std::is_convertible_v<U&&, V> &&
                                                !std::is_same_v<std::remove_cvref_t<U>, Result>,
                                            int> = 0>
    Result(U&& value) : value_(std::forward<U>(value)) {}  // NOLINT(google-explicit-constructor)
    static Result Failure(std::string message) {
        Result r;
        r.status_ = Status::Failure(std::move(message));
        return r;
    }

    bool Ok() const { return status_.Ok(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return status_.Error(); }
    // The outcome without the value, to pass a failure on.
    const Status& AsStatus() const { return status_; }

    V& Value() & { return value_; }
    const V& Value() const& { return value_; }
    V&& Value() && { return std::move(value_); }

private:
    Result() = default;
    Status status_ = Status::Success();
    V value_{};
};
