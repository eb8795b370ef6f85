// A run of a program that saves a file during the run and then ends in the way its first argument
// names, so that the tests see the status file that the program's own status object (RolStatus)
// writes into the current folder at that end:
//   return              main returns 0
//   exit-on-worker      a worker thread calls exit(0) while the main thread waits for it
//   fatal-while-ending  main returns, and the program ends fatally (status 3) on its way out
// The second argument is the file saved during the run; a third one is a zip archive written before
// it, as a backup of the program writes one. Test support: built with the tests only.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/text/rolstatus.h"
#include "platform/save/filereplace.h"
#include "platform/sys/fatal.h"

namespace {

bool writeArchive(const char* path) {
    int error = 0;
    zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char kText[] = "a competition\n";
    zip_source_t* source =
        archive != nullptr ? zip_source_buffer(archive, kText, sizeof kText - 1, 0) : nullptr;
    if (source == nullptr || zip_file_add(archive, "WORLDS.ROL", source, 0) < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string end = argc == 3 || argc == 4 ? argv[1] : "";
    if (end != "return" && end != "exit-on-worker" && end != "fatal-while-ending") {
        return 64;
    }
    // As the program starts: the status object's options, before ROLLER.INI would be read.
    InitOutputOptions();
    if (end == "fatal-while-ending") {
        // Registered before the run has used any library, so that it runs after every exit handler
        // that the run registers and before the static objects go: the latest a fatal end can come.
        std::atexit([] { FatalExit("[fatal while ending]", 3); });
    }
    if (argc == 4 && !writeArchive(argv[3])) {
        return 65;
    }
    const char text[] = "the competition as saved during the run\n";
    WriteFileReplacing(argv[2], std::vector<std::uint8_t>(text, text + std::strlen(text)));
    if (end == "exit-on-worker") {
        std::thread([] { std::exit(0); }).join();
    }
    return 0;
}
