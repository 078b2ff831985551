#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/MatchReport.h"
#include "model/HostingScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "support/TestApp.h"

// Two games in one process must not see each other: a networked match runs the host's and the
// guest's App side by side, and anything they share (a C++ static, the current App leaking into
// the other) shows up as a match that plays out differently from the same seed played alone.

namespace {

// One headless autoplay match, set up as `carrom --headless --autoplay` does, advanced a frame at
// a time under its own App::Scope so that it can be interleaved with another.
class AutoplayMatch {
public:
    AutoplayMatch(std::uint64_t seed, bool hard) : t_(seed) {
        out_ = open_memstream(&text_, &size_);
        App::Scope scope(t_.app());
        GameContent::RegisterAll(t_.app());
        HostingScreen::S(t_.app()).showProjectile = !hard;
        GameObject* bot = t_->CreateObject("AutoplayBot");
        t_->DontDestroyOnLoad(bot);
        bot->AddComponent<AutoplayBot>();
        report_ = std::make_unique<MatchReport>(t_.app(), out_);
        t_->Scenes().LoadScene(SceneNames::kSinglePlayer);
    }
    ~AutoplayMatch() {
        {
            App::Scope scope(t_.app());
            report_.reset();
        }
        std::fclose(out_);
        std::free(text_);
    }
    AutoplayMatch(const AutoplayMatch&) = delete;
    AutoplayMatch& operator=(const AutoplayMatch&) = delete;

    // Plays one frame unless the match is over or stalled (the autoplay's own limits); returns
    // whether it is still going.
    bool Step() {
        if (!Going()) return false;
        App::Scope scope(t_.app());
        t_.Step();
        return Going();
    }
    bool Going() {
        return !report_->over() && report_->strikes() <= CommandLine{}.maxStrikes &&
               report_->SecondsSinceProgress(t_.app()) <= Autoplay::kStallSeconds;
    }
    bool Over() const { return report_->over(); }

    std::vector<std::string> Lines() {
        std::fflush(out_);
        std::vector<std::string> lines;
        std::istringstream in(std::string(text_, size_));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    TestApp t_;
    std::FILE* out_ = nullptr;
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::unique_ptr<MatchReport> report_;
};

// Upper bound on frames for one match: half an hour of game time, far past any stall limit.
constexpr int kMaxFrames = static_cast<int>(30 * 60 / kFixedStep);

std::vector<std::string> PlayAlone(std::uint64_t seed, bool hard) {
    AutoplayMatch m(seed, hard);
    for (int i = 0; i < kMaxFrames && m.Step(); ++i) {
    }
    EXPECT_TRUE(m.Over()) << "seed " << seed << " played alone did not finish";
    return m.Lines();
}

// Fails, naming the first turn where the two reports part, unless they agree line for line.
void ExpectSameTurns(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                     const std::string& what) {
    for (std::size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
        const std::string& e = i < expected.size() ? expected[i] : "(report ended)";
        const std::string& a = i < actual.size() ? actual[i] : "(report ended)";
        if (e != a) {
            ADD_FAILURE() << what << ": the reports part at line " << i + 1 << "\n  expected: " << e
                          << "\n  actual:   " << a;
            return;
        }
    }
}

struct Pair {
    std::uint64_t seedA, seedB;
    bool hard;
};

void PrintTo(const Pair& p, std::ostream* os) {
    if (p.seedA == p.seedB)
        *os << "seed " << p.seedA << " twice";
    else
        *os << "seeds " << p.seedA << " and " << p.seedB;
    *os << (p.hard ? " hard" : " easy");
}

class SideBySideMatch : public ::testing::TestWithParam<Pair> {};

TEST_P(SideBySideMatch, EachPlaysAsIfAlone) {
    const Pair p = GetParam();
    const std::vector<std::string> aloneA = PlayAlone(p.seedA, p.hard);
    const std::vector<std::string> aloneB = p.seedB == p.seedA ? aloneA : PlayAlone(p.seedB, p.hard);
    ASSERT_GT(aloneA.size(), 5u);

    // Built together, stepped in turn: the second App exists (and runs) while the first plays.
    AutoplayMatch a(p.seedA, p.hard);
    AutoplayMatch b(p.seedB, p.hard);
    for (int i = 0; i < kMaxFrames && (a.Going() || b.Going()); ++i) {
        a.Step();
        b.Step();
    }
    EXPECT_TRUE(a.Over());
    EXPECT_TRUE(b.Over());
    const std::vector<std::string> linesA = a.Lines(), linesB = b.Lines();
    if (p.seedA == p.seedB) ExpectSameTurns(linesA, linesB, "the two Apps on one seed");
    ExpectSameTurns(aloneA, linesA, "seed " + std::to_string(p.seedA) + " beside seed " + std::to_string(p.seedB));
    ExpectSameTurns(aloneB, linesB, "seed " + std::to_string(p.seedB) + " beside seed " + std::to_string(p.seedA));
}

// The same seed twice, and two seeds whose boards differ from the first strike on. Twins in lockstep
// would not tell apart a leak that changes both alike, hence the lone runs as the reference.
INSTANTIATE_TEST_SUITE_P(Seeds, SideBySideMatch,
                         ::testing::Values(Pair{1, 1, false}, Pair{3, 3, true}, Pair{2, 7, false}));

}  // namespace
