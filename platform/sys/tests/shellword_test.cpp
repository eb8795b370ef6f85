// A path as one word of a pasted command: bash turns the word back into exactly the path's bytes,
// whatever they are, and the word itself is text that a message box shows and a copy gives back as it
// is, so that what is pasted from the box names the very file.
#include "platform/sys/shellword.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"
#include "platform/text/codepage.h"

namespace {

// Whether a box shows text as it is and a copy from it gives it back: well-formed UTF-8 with no
// control character (which would end the line or not show).
bool showsAsItIs(const std::string& text) {
    if (utf8WithStrayBytesShown(text) != text) {
        return false;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7f ||
            (byte == 0xc2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xa0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(ShellWord, BashGivesBackExactlyThePathsBytesFromAWordThatShowsAsItIs) {
    const struct {
        const char* what;
        std::string path;
        std::string word;  // where the form matters to whoever reads the command; else empty
    } cases[] = {
        {"a plain path", "/home/ann/Spring Cup", "'/home/ann/Spring Cup'"},
        {"what a shell would run or expand", "Finals $(touch X) `touch X` \"$HOME\" Roll!n", ""},
        {"a quote", "O'Neil's", "'O'\\''Neil'\\''s'"},
        {"UTF-8 as it is",
         "F\xC3\xBCnf St\xC3\xA4"
         "dte",
         "'F\xC3\xBCnf St\xC3\xA4"
         "dte'"},
        {"a name in Latin-1", "Meisterschaft M\xFCnchen", "'Meisterschaft M'$'\\xfc''nchen'"},
        {"stray bytes together, at the ends", "\xFC\xE4x\xFC", "$'\\xfc\\xe4''x'$'\\xfc'"},
        {"control characters", "a\nb\tc\x1b[1m\x7f", "'a'$'\\x0a''b'$'\\x09''c'$'\\x1b''[1m'$'\\x7f'"},
        {"a C1 control in UTF-8", "a\xC2\x85z", "'a'$'\\xc2\\x85''z'"},
        {"a quote beside a stray byte", "'\xFC'", "''\\'''$'\\xfc'''\\'''"},
        {"a leading dash", "-rf \xFC", "'./-rf '$'\\xfc'"},
        {"a hex digit after an escaped byte",
         "\xFC"
         "ab",
         "$'\\xfc''ab'"},
    };
    TempFolder io;
    const std::string script = io.file("pasted");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string word = ShellWord(c.path);
        if (!c.word.empty()) {
            EXPECT_EQ(word, c.word);
        }
        EXPECT_TRUE(showsAsItIs(word)) << word;
        std::ofstream(script, std::ios::binary | std::ios::trunc) << "printf '%s' " << word << "\n";
        int status = -1;
        const std::string given = CommandOutput("bash '" + script + "'", &status);
        EXPECT_EQ(status, 0);
        const std::string expected = c.path.starts_with('-') ? "./" + c.path : c.path;
        EXPECT_EQ(given, expected) << word;
    }
}

TEST(ShellWord, AnEmptyPathIsOneEmptyWord) {
    EXPECT_EQ(ShellWord(""), "''");
}
