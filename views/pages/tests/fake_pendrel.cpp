// Stands in for the form launcher in the tests. Writes, beside the script it was given (its last
// argument), a file "pendrel.record" with one line per argument, the descriptors it found open and
// whether its parent has a thread named "PendrelExecutor" (the parent waits for it meanwhile).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string openDescriptors() {
    std::string list;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        return "?";
    }
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || std::atoi(name.c_str()) == own) {
            continue;
        }
        list += (list.empty() ? "" : " ") + name;
    }
    closedir(dir);
    return list;
}

bool parentHasExecutorThread() {
    const std::string tasks = "/proc/" + std::to_string(getppid()) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "PendrelExecutor") {
            found = true;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    std::ostringstream record;
    record << "argc " << argc << "\n";
    for (int i = 1; i < argc; i++) {
        record << "arg " << argv[i] << "\n";
    }
    record << "fds " << openDescriptors() << "\n";
    record << "executor " << (parentHasExecutorThread() ? "yes" : "no") << "\n";

    std::string script = argv[argc - 1];
    const size_t slash = script.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : script.substr(0, slash);
    const std::string path = folder + "/pendrel.record";
    // Written whole, then renamed, so the test never reads half a record.
    {
        std::ofstream out(path + ".tmp");
        out << record.str();
        if (!out) {
            return 3;
        }
    }
    return std::rename((path + ".tmp").c_str(), path.c_str()) == 0 ? 0 : 4;
}
