#pragma once
// Which process on which computer is saving: a journal records it, so that a later load can tell a save
// that is dead from one that may still be running. On the computer that wrote the journal a save whose
// process no longer runs is dead. A save on another computer may still be running behind a lock that
// this one cannot see through a share, so nothing is told of it. A computer is told by its boot id,
// which no other computer shares, never by its host name (two laptops may both carry the distribution's
// default one), and by its numbering of processes (a container on the same kernel numbers its own).
#include <array>
#include <cstdint>
#include <string>

struct SavingProcess {
    std::array<std::uint8_t, 16> boot{};  // all zeros: not known
    std::uint64_t pidNamespace = 0;
    std::uint64_t pid = 0;
    std::uint64_t startTime = 0;  // clock ticks after the boot: tells a reused number from its first owner

    bool known() const { return pid != 0 && boot != std::array<std::uint8_t, 16>{}; }
};

// The host name of this computer, as its journals give it to the operator (nothing tells a computer by
// it: two laptops may carry the same).
std::string HostName();

// This process, as read now: a test may give a child process another boot id of its own.
SavingProcess ThisSavingProcess();

// Whether the save of process can still be running: Ended only where this computer shows for sure
// that the process is gone (a /proc that hides other users' processes hides no process from kill), Unknown
// where it is another computer's (or nothing tells).
enum class Liveness { Running, Ended, Unknown };
Liveness LivenessOf(const SavingProcess& process);
