/*
 * Builds one sentence from the two name lists, taking the first case that fits, so a pending
 * choice hides everything else, even when the local player has already chosen.
 */
#include "netplay/PlayAgainLine.h"

namespace {

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

std::string PlayAgainLine::Text(const std::vector<std::string>& undecided, const std::vector<std::string>& chose,
                                bool localChose) {
    if (!undecided.empty()) return "Waiting for " + Listed(undecided) + " to choose";
    if (localChose) return kEveryoneChose;
    if (chose.empty()) return kNobodyLeft;
    return Listed(chose) + " will play again";
}
