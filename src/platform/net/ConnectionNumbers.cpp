#include "platform/net/ConnectionNumbers.h"

int ConnectionNumbers::Allocate() {
    while (!freed_.empty()) {
        int n = freed_.front();
        freed_.pop_front();
        if (!InUse(n)) {
            inUse_.insert(n);
            return n;
        }
    }
    while (!unused_.empty()) {
        int n = *unused_.begin();
        unused_.erase(unused_.begin());
        if (!InUse(n) && n <= counter_) {
            inUse_.insert(n);
            return n;
        }
    }
    do {
        ++counter_;
    } while (InUse(counter_));
    inUse_.insert(counter_);
    return counter_;
}

void ConnectionNumbers::Closed(int number) { inUse_.erase(number); }

void ConnectionNumbers::ResetCounter() {
    counter_ = 0;
    // Every number the counter will hand out again is no longer a leftover.
    unused_.clear();
}

void ConnectionNumbers::QueueForReuse(int number) {
    if (number > 0) freed_.push_back(number);
}

void ConnectionNumbers::ReleaseUnused(int number) {
    if (number <= 0) return;
    unused_.insert(number);
    // Step the counter back over every trailing number nobody holds, so a refused newcomer does
    // not push the next client's number past the room size.
    while (counter_ > 0 && unused_.count(counter_) && !InUse(counter_)) {
        unused_.erase(counter_);
        --counter_;
    }
}
