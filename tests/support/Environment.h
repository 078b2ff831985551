#pragma once
// What a check needs from the machine it runs on, and what happens when that is missing.
//
// A display and OpenAL Soft's loopback device are software that the test command always brings:
// scripts/test runs ctest under xvfb-run, and the loopback device renders without a sound card.
// When either is missing, a developer's ad-hoc run (a bare test binary, no Xvfb) skips the check,
// but under CI (CI=true in the environment) the check FAILS: otherwise the renderer's and the
// mixer's checks could quietly stop running on CI with every run still green.
//
// A sound card is hardware, and no CI machine has one. A check that needs a real playback device
// skips wherever none opens, CI included (CARROM_SKIP_WITHOUT_HARDWARE); the wave-driver test
// plays through the same device path into a file, so CI still covers that path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testenv {

inline bool OnCi() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string_view v(ci);
    return v == "true" || v == "1" || v == "yes";
}

inline bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

}  // namespace testenv

// Skips the current test (or fixture SetUp) when `available` is false, or fails it under CI.
// `what` is a string literal naming what is missing and how to provide it.
#define CARROM_REQUIRE(available, what)                                                  \
    do {                                                                                 \
        if (!(available)) {                                                              \
            if (::testenv::OnCi()) {                                                     \
                GTEST_FAIL() << what << " (CI=true: a check that cannot run fails here)"; \
            } else {                                                                     \
                GTEST_SKIP() << what;                                                    \
            }                                                                            \
        }                                                                                \
    } while (0)

#define CARROM_REQUIRE_DISPLAY() CARROM_REQUIRE(::testenv::HaveDisplay(), "no DISPLAY: run under xvfb-run")

// Skips, CI included, when hardware that the machine may lack (a sound card) is not there.
#define CARROM_SKIP_WITHOUT_HARDWARE(available, what) \
    do {                                              \
        if (!(available)) GTEST_SKIP() << what;       \
    } while (0)
