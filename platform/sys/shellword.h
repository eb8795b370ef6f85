#pragma once
// A path as one word of a command that a message gives to paste into a shell. Inside double quotes a
// shell still runs $(...) and backquotes, expands $NAME, ends the word at a '"' and, at a prompt, takes
// '!' for its history: a name that a colleague gave a folder would run as whoever pastes the command.
// Inside single quotes nothing is special but the quote itself, which is written '\'' (end the word,
// a quoted quote, go on). A relative path that begins with a dash would be taken for an option, so it
// is written from "./".
#include <string>

inline std::string ShellWord(const std::string& path) {
    std::string word = path.starts_with('-') ? "'./" : "'";
    for (const char c : path) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}
