#pragma once
// "name" followed by a number, for objects made in a loop. (Spelled out because GCC 12 at -O3 warns
// falsely about a string literal plus std::to_string.)
#include <string>

inline std::string Numbered(const char* name, int n) {
    std::string s(name);
    s += std::to_string(n);
    return s;
}
