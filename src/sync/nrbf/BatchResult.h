#pragma once
// Outcome of a batch operation that yields a value: the value, or the first problem met (and then a
// default-constructed value, so a careless caller reads nothing rather than garbage).
#include <string>
#include <utility>

template <class V>
class BatchResult {
public:
    BatchResult(V value) : value_(std::move(value)) {}  // NOLINT: implicit, so `return value;` reads well
    static BatchResult Failure(std::string message) {
        BatchResult r;
        r.error_ = message.empty() ? std::string("unspecified batch error") : std::move(message);
        return r;
    }

    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

    V& Value() & { return value_; }
    const V& Value() const& { return value_; }
    V&& Value() && { return std::move(value_); }

private:
    BatchResult() = default;
    V value_{};
    std::string error_;
};
