#include "netplay/PlayAgainLine.h"

std::string PlayAgainLine::Text(const std::vector<std::string>& undecided, bool localChose) {
    if (undecided.empty()) return localChose ? kEveryoneChose : kOthersChose;
    std::string who;
    for (const std::string& name : undecided) who += (who.empty() ? "" : ", ") + name;
    return "Waiting for " + who + " to choose";
}
