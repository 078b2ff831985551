#include "app/Version.h"

#include "CarromVersion.h"  // written by the build from the project's version and `git describe`

std::string Version::Text() {
    std::string text = std::string("carrom ") + CARROM_VERSION;
    if (const std::string describe = CARROM_GIT_DESCRIBE; !describe.empty()) text += " (git " + describe + ")";
    return text;
}
