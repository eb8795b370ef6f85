/*
 * Resolves the launcher's names into paths using only the LauncherSystem it is handed, so every
 * check of the environment and of files goes through those functions. PATH and the XDG lists are
 * split on ':' by splitList and joined with joinPath. Desktop file text passes through
 * desktopEntryExec and then execProgram, which runs unescapeValue before undoing quotes.
 */
#include "launcher/lookup.h"

namespace {

// Empty pieces are kept: "a::b" gives a, empty, b, and an empty list gives one empty piece.
std::vector<std::string> splitList(std::string_view list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = list.find(':', start);
        parts.emplace_back(list.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) {
            return parts;
        }
        start = colon + 1;
    }
}

// Adds a '/' only when the folder lacks one, so "/second/" and "view" make "/second/view"; an
// empty folder gives the bare name.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// An empty value counts as unset.
std::string envOr(const LauncherSystem& system, const char* name, const std::string& fallback) {
    const std::optional<std::string> value = system.getEnv(name);
    return value && !value->empty() ? *value : fallback;
}

std::string_view trimmed(std::string_view text) {
    // Only blanks, tabs and carriage returns are cut, which strips the '\r' of CRLF lines.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The escapes of a desktop file's string values: \s \n \t \r and \\.
std::string unescapeValue(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                // Unknown escapes keep their backslash, so a backslash-quote pair still reaches
                // the quote handling in execProgram.
                text += '\\', text += value[i];
                break;
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> resolveProgram(const std::string& name, const LauncherSystem& system) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return system.isExecutable(name) ? std::optional<std::string>(name) : std::nullopt;
    }
    const std::optional<std::string> path = system.getEnv("PATH");
    // A PATH that is set but empty splits into one empty entry, so "view" becomes "./view".
    for (const std::string& folder : splitList(path ? *path : "/usr/bin:/bin")) {
        const std::string candidate = folder.empty() ? "./" + name : joinPath(folder, name);
        if (system.isExecutable(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string execProgram(std::string_view exec) {
    const std::string command = unescapeValue(exec);
    std::string word;
    size_t i = command.find_first_not_of(' ');
    if (i == std::string::npos) {
        return word;
    }
    if (command[i] == '"') {
        // Inside quotes a backslash takes the next character as it is (\" \` \$ \\).
        for (++i; i < command.size() && command[i] != '"'; ++i) {
            // A backslash as the last character is kept, and an unclosed quote runs to the end of
            // the value.
            if (command[i] == '\\' && i + 1 < command.size()) {
                ++i;
            }
            word += command[i];
        }
    } else {
        // Without a blank, find gives npos and the huge count makes substr take the rest, e.g. "
        // atril" gives "atril".
        word = command.substr(i, command.find(' ', i) - i);
    }
    std::string program;
    // A '%' drops itself and the next character, except "%%", which leaves one '%': "view%U" gives
    // "view" and "100%%view" gives "100%view"; a '%' at the end is dropped.
    for (size_t k = 0; k < word.size(); ++k) {
        if (word[k] != '%') {
            program += word[k];
        } else if (k + 1 < word.size() && word[++k] == '%') {
            program += '%';
        }
    }
    return program;
}

std::optional<std::string> desktopEntryExec(std::string_view text) {
    // Only the first Exec key inside a [Desktop Entry] group counts; any other group header
    // switches the search off until that header appears again.
    bool inEntry = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        // The key is trimmed and compared whole, so "Exec = x" matches but "Executable=x" does
        // not.
        if (inEntry && equals != std::string_view::npos && trimmed(line.substr(0, equals)) == "Exec") {
            return std::string(trimmed(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::optional<std::string> findDesktopFile(const std::string& id, const LauncherSystem& system) {
    // Ids holding '/' or naming . or .. could reach outside the applications folders.
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..") {
        return std::nullopt;
    }
    std::vector<std::string> folders;
    const std::optional<std::string> home = system.getEnv("HOME");
    // Without XDG_DATA_HOME and a non-empty HOME, no user folder is searched.
    const std::string dataHome =
        envOr(system, "XDG_DATA_HOME", home && !home->empty() ? *home + "/.local/share" : "");
    if (!dataHome.empty()) {
        folders.push_back(dataHome);
    }
    for (const std::string& folder :
         splitList(envOr(system, "XDG_DATA_DIRS", "/usr/local/share:/usr/share"))) {
        // Empty entries are skipped here, whereas in PATH they mean the current folder.
        if (!folder.empty()) {
            folders.push_back(folder);
        }
    }
    for (const std::string& folder : folders) {
        const std::string candidate = joinPath(joinPath(folder, "applications"), id);
        if (system.fileExists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

JavaLookup findJava(const LauncherSystem& system) {
    JavaLookup java;
    const std::optional<std::string> javaHome = system.getEnv("JAVA_HOME");
    if (javaHome && !javaHome->empty()) {
        // tried keeps this candidate even when the PATH search runs after it, so a failure names
        // the runtime JAVA_HOME pointed to.
        java.tried = joinPath(*javaHome, "bin/java");
        if (system.isExecutable(java.tried)) {
            java.path = java.tried;
            java.fromJavaHome = true;
            return java;
        }
    }
    java.path = resolveProgram("java", system);
    if (java.tried.empty()) {
        java.tried = "java";
    }
    return java;
}

std::string fillerArchivePath(const LauncherSystem& system) {
    const std::string program = system.programPath();
    const size_t slash = program.rfind('/');
    if (slash != std::string::npos) {
        // The slash is kept, so "/pendrel" gives "/" followed by the archive name.
        return program.substr(0, slash + 1) + kFillerArchive;
    }
    if (const std::optional<std::string> folder = system.currentFolder()) {
        return joinPath(*folder, kFillerArchive);
    }
    return kFillerArchive;
}
