// A run of a program that saves a file during the run and then ends in the way its first argument
// names, so that the tests see the status file that the program's own status object (RolStatus)
// writes into the current folder at that end:
//   return              main returns 0
//   exit-on-worker      a worker thread calls exit(0) while the main thread waits for it
//   fatal-while-ending  main returns, and the program ends fatally (status 3) on its way out
// The second argument is the file saved during the run. Test support: built with the tests only.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/text/rolstatus.h"
#include "platform/sys/fatal.h"
#include "platform/sys/filereplace.h"

int main(int argc, char** argv) {
    const std::string end = argc == 3 ? argv[1] : "";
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
    const char text[] = "the competition as saved during the run\n";
    WriteFileReplacing(argv[2], std::vector<std::uint8_t>(text, text + std::strlen(text)));
    if (end == "exit-on-worker") {
        std::thread([] { std::exit(0); }).join();
    }
    return 0;
}
