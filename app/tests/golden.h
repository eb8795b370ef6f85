#pragma once
// The expected text of a golden dump, tests/golden/<name>.txt.
#include <fstream>
#include <sstream>
#include <string>

inline std::string golden(const std::string& name) {
    std::ifstream in(std::string(SCORVANE_GOLDEN_DIR) + "/" + name + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
