#pragma once
// Which process on which computer is saving: a journal records it, so that a later load can tell a save
// that is dead from one that may still be running. On the computer that wrote the journal a save whose
// process no longer runs is dead. A save on another computer may still be running behind a lock that
// this one cannot see through a share, so nothing is told of it. A computer is told by its boot id,
// which no other computer shares, never by its host name (two laptops may both carry the distribution's
// default one), and by its numbering of processes (a container on the same kernel numbers its own).
// Start times are compared only between processes of one time namespace: /proc shows each reader a
// process's start time moved by the reader's own offset.
#include <array>
#include <cstdint>
#include <string>

struct SavingProcess {
    std::array<std::uint8_t, 16> boot{};  // all zeros: not known
    std::uint64_t pidNamespace = 0;
    std::uint64_t pid = 0;
    std::uint64_t startTime = 0;  // clock ticks after the boot: tells a reused number from its first owner
    std::uint64_t timeNamespace = 0;  // the inode of the time namespace its start time was read in
    bool timeNamespaceKnown = false;  // journals written before it was recorded do not tell it

    bool known() const { return pid != 0 && boot != std::array<std::uint8_t, 16>{}; }
};

// The host name of this computer, as its journals give it to the operator (nothing tells a computer by
// it: two laptops may carry the same).
std::string HostName();

// This process, as read now: a test may give a child process another boot id of its own.
SavingProcess ThisSavingProcess();

// Whether the save of process can still be running: Ended only where this computer shows for sure
// that the process is gone (a /proc that hides other users' processes hides no process from kill), or
// that its number belongs to a later process, whose start time, read in the same time namespace, is
// another. Unknown where it is another computer's, where this process's /proc numbers the processes of
// another namespace than its own (a namespace made without a /proc of its own), or where nothing tells.
enum class Liveness { Running, Ended, Unknown };
Liveness LivenessOf(const SavingProcess& process);
