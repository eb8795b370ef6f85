#pragma once
// A small championship for the data-interface server's tests and benchmark: one singles competition
// of six skaters and five judges whose free programme is skated and its result computed and stored.
#include <string>

// Writes the competition as `fileName` (e.g. "DATA001B.ROL") into `folder`; throws
// std::runtime_error when the file cannot be written.
void writeSampleCompetition(const std::string& folder, const std::string& fileName);
