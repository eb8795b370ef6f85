/*
 * Splits a command-line text into words at blanks outside double quotes, after a placeholder
 * program name, dropping each word's opening and closing quote.
 */
#include "cmdline.h"

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args{kCommandLineProgramName};
    size_t i = 0;
    const size_t n = commandLine.size();
    while (true) {
        while (i < n && commandLine[i] == ' ') {
            ++i;
        }
        // Trailing blanks add no empty word.
        if (i >= n) {
            break;
        }
        const size_t start = i;
        bool quoted = false;
        // Inside quotes a blank stays in the word; an unclosed quote runs the word to the end of
        // the text, so "a b yields a b.
        while (i < n && (quoted || commandLine[i] != ' ')) {
            if (commandLine[i] == '"') {
                quoted = !quoted;
            }
            ++i;
        }
        std::string_view word = commandLine.substr(start, i - start);
        // The closing quote goes first, then the opening one; a lone quote leaves an empty word.
        if (!word.empty() && word.back() == '"') {
            word.remove_suffix(1);
        }
        if (!word.empty() && word.front() == '"') {
            word.remove_prefix(1);
        }
        args.emplace_back(word);
    }
    return args;
}
