// A path as one word of a pasted command: bash turns the word back into exactly the path's bytes,
// whatever they are, and the word itself is text that a message box shows and a copy out of it gives
// back as it is, so that what is pasted from the box names the very file.
#include "platform/sys/shellword.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sys/tests/boxcopy.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

// Whether a word shows as it is, and stands on one line of its own: no control character (which would
// end the line or not show) even where a copy would keep it.
bool showsAsItIs(const std::string& word) {
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return CopiedFromTheBox(word) == word;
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
        {"what a copy out of the box changes",
         "a\xC2\xA0"
         "b\xE2\x80\xA8"
         "c\xE2\x80\xA9"
         "d\xEF\xB7\x90",
         "'a'$'\\xc2\\xa0''b'$'\\xe2\\x80\\xa8''c'$'\\xe2\\x80\\xa9''d'$'\\xef\\xb7\\x90'"},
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
