#pragma once
// Test support for the commands that messages give: the names of folders that a shell would run, split
// or expand if a command named them carelessly, the commands an advice gives, and a paste of one at a
// bash prompt, as an operator would do it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/boxcopy.h"
#include "platform/sys/tests/tempfolder.h"

extern char** environ;

namespace pasted {

// Folder names that are legal on Linux and that a command naming them in double quotes would run
// (touching X in the home or the folder it is pasted in), expand, end early or take for history, or
// that a message box would show, or its copy give back, as other characters than the name's own: a name
// in Latin-1 (as unzip leaves a Windows archive's names), control characters, and a no-break space and a
// line separator.
inline const std::vector<std::string> kAwkwardNames = {
    "Finals $(cd;touch X) `cd;touch X`",
    "Ann \"data\" $HOME",
    "Roll!n Stars",
    "Fünf Städte",
    "O'Neil's\nCup",
    "Meisterschaft M\xFCnchen",
    "Tab\there \x1b[1mBold\x1b[0m",
    "No\xC2\xA0"
    "break\xE2\x80\xA8"
    "Cup",
};

// Whether something a name held ran: the file X it touches, in any of folders.
inline bool somethingRan(const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [](const std::string& folder) { return std::filesystem::exists(folder + "/X"); });
}

// A command that an advice gives in its parentheses, and whether root is to run it (the advice says so
// before it, in the same clause), else the user it is given to.
struct Command {
    std::string text;
    bool asRoot;
};

// The commands of advice, in order, as copied from the box that shows it: what stands in each pair of
// parentheses that opens with one. A parenthesis in a single-quoted word is part of a name.
inline std::vector<Command> CommandsIn(const std::string& message) {
    static const char* const kCommands[] = {"chmod ", "perl ", "mv ", "export ", "D=$(mktemp"};
    const std::string advice = CopiedFromTheBox(message);
    std::vector<Command> commands;
    for (std::size_t open = advice.find('('); open != std::string::npos; open = advice.find('(', open + 1)) {
        const std::string_view inside = std::string_view(advice).substr(open + 1);
        if (std::none_of(std::begin(kCommands), std::end(kCommands),
                         [&](const char* command) { return inside.starts_with(command); })) {
            continue;
        }
        std::size_t close = open + 1;
        bool quoted = false;
        for (int depth = 1; close < advice.size(); ++close) {
            quoted = advice[close] == '\'' ? !quoted : quoted;
            depth += quoted ? 0 : advice[close] == '(' ? 1 : advice[close] == ')' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        const std::size_t clause = advice.find_last_of(";:", open);
        const std::size_t root = advice.find("as root", clause == std::string::npos ? 0 : clause);
        commands.push_back({advice.substr(open + 1, close - open - 1), root < open});
        open = close;
    }
    return commands;
}

// The command a refusal gives to run in a shell on lines of its own, from "run in a shell" to the
// line that says what to do next, as copied from the box that shows it; empty when it gives none.
inline std::string ShellLinesIn(const std::string& message) {
    const std::string refusal = CopiedFromTheBox(message);
    const std::string opening = "run in a shell\n";
    const std::size_t begin = refusal.find(opening);
    const std::size_t end = refusal.find("\nand open", begin);
    return begin == std::string::npos || end == std::string::npos
               ? std::string()
               : refusal.substr(begin + opening.size(), end - begin - opening.size());
}

// What a paste left: whether the command succeeded, what the shell printed (for a failure's message),
// and what XDG_DATA_HOME holds after it.
struct Paste {
    bool succeeded = false;
    std::string said;
    std::string dataHome;
};

// Pastes command at the prompt of an interactive bash (history expansion on, no start-up files, no
// history kept) in the folder cwd, as this process's user with its environment.
inline Paste PasteIntoBash(const std::string& command, const std::string& cwd) {
    TempFolder io;
    const std::string script = io.file("pasted");
    const std::string said = io.file("said");
    std::ofstream(script) << command << "\nprintf '\\n<<%s|%s>>\\n' \"$?\" \"$XDG_DATA_HOME\"\n";
    std::vector<std::string> variables = {"PS1=", "PS2=", "HISTFILE="};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, script.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    char bash[] = "bash";
    char norc[] = "--norc";
    char noprofile[] = "--noprofile";
    char interactive[] = "-i";
    char* argv[] = {bash, norc, noprofile, interactive, nullptr};
    pid_t child = -1;
    int status = -1;
    const bool ran = posix_spawnp(&child, "bash", &actions, nullptr, argv, envp.data()) == 0 &&
                     ::waitpid(child, &status, 0) == child;
    posix_spawn_file_actions_destroy(&actions);
    Paste paste;
    paste.said = fileContents(said);
    const std::size_t open = paste.said.rfind("<<");
    const std::size_t bar = paste.said.find('|', open);
    const std::size_t close = paste.said.find(">>", bar);
    if (ran && open != std::string::npos && bar != std::string::npos && close != std::string::npos) {
        paste.succeeded = paste.said.substr(open + 2, bar - open - 2) == "0";
        paste.dataHome = paste.said.substr(bar + 1, close - bar - 1);
    }
    return paste;
}

// The paste of command as user (root too) in groups, in a shell whose HOME is home, whose TMPDIR (where
// mktemp makes its folders) is tmp, which is the folder it is pasted in, and whose XDG_DATA_HOME is
// dataHome where one is given.
inline Paste PasteAs(uid_t user, const std::vector<gid_t>& groups, const std::string& command,
                     const std::string& home, const std::string& tmp, const std::string& dataHome = "") {
    const std::string answer = AnswerAsUser(user, groups, [&] {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (!dataHome.empty()) {
            ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        }
        const Paste paste = PasteIntoBash(command, tmp);
        return (paste.succeeded ? "1" : "0") + paste.dataHome + '\0' + paste.said;
    });
    const std::size_t end = answer.find('\0');
    if (answer.empty() || end == std::string::npos) {
        return {false, answer, ""};
    }
    return {answer[0] == '1', answer.substr(end + 1), answer.substr(1, end - 1)};
}

}  // namespace pasted
