/*
 * Builds the LauncherSystem for the real machine from the environment, stat and access, file
 * streams, getcwd and the platform's process helpers. The default PDF application comes from
 * running xdg-mime through CaptureOutput, so there is none when that program is missing or fails.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "launcher/capture.h"
#include "launcher/system.h"
#include "platform/sys/folders.h"
#include "platform/sys/process.h"

namespace {

// `xdg-mime query default` answers one desktop entry id per line; some answer a ';' separated list.
std::optional<std::string> queryDefaultPdfApplication() {
    const std::optional<std::string> answer =
        CaptureOutput({"xdg-mime", "query", "default", "application/pdf"});
    if (!answer) {
        return std::nullopt;
    }
    // Only the first id counts: the text is cut at the first ';', CR or LF, or taken whole when
    // none of them appears.
    const size_t end = answer->find_first_of(";\r\n");
    std::string id = answer->substr(0, end);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) {
        id.pop_back();
    }
    if (id.empty()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace

LauncherSystem realLauncherSystem() {
    LauncherSystem system;
    system.getEnv = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    system.isExecutable = [](const std::string& path) {
        struct stat st {};
        // A directory with execute permission is refused by the S_ISREG test.
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    system.fileExists = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    };
    system.readTextFile = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    system.defaultPdfApplication = queryDefaultPdfApplication;
    system.programPath = GetProgramPath;
    system.currentFolder = []() -> std::optional<std::string> {
        // With a null buffer getcwd allocates the string, which is freed once it has been copied.
        char* folder = ::getcwd(nullptr, 0);
        if (folder == nullptr) {
            return std::nullopt;
        }
        std::string path(folder);
        std::free(folder);
        return path;
    };
    // A zero result from ExecuteAndWait counts as success.
    system.runAndWait = [](const std::vector<std::string>& argv) { return ExecuteAndWait(argv) == 0; };
    return system;
}
