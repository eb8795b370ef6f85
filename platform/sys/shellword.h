#pragma once
// A path as one word of a command that a message gives to paste into a shell. Inside double quotes a
// shell still runs $(...) and backquotes, expands $NAME, ends the word at a '"' and, at a prompt, takes
// '!' for its history: a name that a colleague gave a folder would run as whoever pastes the command.
// Inside single quotes nothing is special but the quote itself, which is written '\'' (end the word,
// a quoted quote, go on). A relative path that begins with a dash would be taken for an option, so it
// is written from "./".
//
// The command reaches the shell through a message box and a copy: a byte that is part of no UTF-8
// character (a name in Latin-1, as unzip leaves a Windows archive's names) would come out of the box
// as a replacement character, a control character (a line break, a tab, an escape) would end the
// command early or not show at all, and the copy out of the box's text turns a no-break space into a
// space and the line and paragraph separators into line breaks. Such bytes are written $'\xNN' beside
// the quoted parts, which bash turns back into exactly those bytes, so the pasted command names the
// very file.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"

namespace shellword_detail {

// The length of the character at text[at] that may stand in single quotes as it is: 0 for a byte of
// no UTF-8 character, a control character (C0, DEL, C1: U+0080 to U+009F), and a character that a copy
// out of the box's text changes (U+00A0, U+2028, U+2029, and U+FDD0 and U+FDD1, which Qt's text takes
// for the bounds of a frame).
inline std::size_t plainCharacterAt(std::string_view text, std::size_t at) {
    const std::size_t length = utf8SequenceAt(text, at);
    const std::string_view character = text.substr(at, length);
    const auto lead = static_cast<unsigned char>(text[at]);
    const bool control = lead < 0x20 || lead == 0x7f ||
                         (length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0);
    const bool changedByTheCopy = character == "\xc2\xa0" || character == "\xe2\x80\xa8" ||
                                  character == "\xe2\x80\xa9" || character == "\xef\xb7\x90" ||
                                  character == "\xef\xb7\x91";
    return control || changedByTheCopy ? 0 : length;
}

}  // namespace shellword_detail

inline std::string ShellWord(const std::string& path) {
    const std::string_view text = path;
    std::string word = path.starts_with('-') ? "'./" : "";
    bool inQuotes = !word.empty();
    bool inEscapes = false;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = shellword_detail::plainCharacterAt(text, at); length != 0) {
            word += inEscapes ? "''" : inQuotes ? "" : "'";
            inEscapes = false;
            inQuotes = true;
            word += text[at] == '\'' ? std::string_view("'\\''") : text.substr(at, length);
            at += length;
            continue;
        }
        word += inQuotes ? "'$'" : inEscapes ? "" : "$'";
        inQuotes = false;
        inEscapes = true;
        appendByteEscape(word, static_cast<unsigned char>(text[at++]));
    }
    return word.empty() ? "''" : word + "'";
}
