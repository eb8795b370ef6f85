#pragma once
// Test support: a child process that is another computer as far as a journal can tell, with a host
// name and a boot id of its own (root only: it takes a host name and a mount of its own, and then gives
// up root for the user that asks). Two laptops on one share are told apart so, never by their host
// names alone.
#include <sched.h>
#include <unistd.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/testing/asuser.h"

struct AnotherComputer {
    std::string hostName;
    std::string bootIdFile;  // holds the boot id it shows, written by the test
};

// Writes the computer's boot id file in folder and answers the computer.
inline AnotherComputer MakeAnotherComputer(const std::string& folder, const std::string& hostName,
                                           const std::string& bootId) {
    const std::string file = folder + "/boot_id-" + hostName;
    std::ofstream(file) << bootId << "\n";
    return {hostName, file};
}

// The answer of ask() run on computer as user (in groups): "(...)" with the reason where this machine
// cannot make a child another computer.
inline std::string AnswerOn(const AnotherComputer& computer, uid_t user, const std::vector<gid_t>& groups,
                            const std::function<std::string()>& ask) {
    return AnswerAsUser(0, {}, [&] {
        if (::unshare(CLONE_NEWUTS | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(computer.bootIdFile.c_str(), "/proc/sys/kernel/random/boot_id", nullptr, MS_BIND,
                    nullptr) != 0 ||
            ::sethostname(computer.hostName.data(), computer.hostName.size()) != 0) {
            return std::string("(no computer of its own: ") + std::strerror(errno) + ")";
        }
        return AnswerAsUser(user, groups, ask);
    });
}

// Empty when a child can be computer here, else why not: the test is then skipped with the reason.
inline std::string WhyNoComputerOfItsOwn(const AnotherComputer& computer) {
    return AnswerOn(computer, 0, {}, [] { return std::string(); });
}
