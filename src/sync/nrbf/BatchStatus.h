#pragma once
// Outcome of a batch operation that yields nothing on success: either fine, or the first problem met.
#include <string>
#include <utility>

class BatchStatus {
public:
    static BatchStatus Success() { return BatchStatus(); }
    static BatchStatus Failure(std::string message) {
        BatchStatus s;
        s.error_ = message.empty() ? std::string("unspecified batch error") : std::move(message);
        return s;
    }

    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    BatchStatus() = default;
    std::string error_;
};
