#pragma once
// The wait for another program's whole-file lock, with a deadline: a load or a save never waits for ever.
#include <chrono>

// Takes (LOCK_EX or LOCK_SH) the whole-file lock of fd, waiting for another program's at most
// LockWaitBound(): 0, or EWOULDBLOCK when it is still held then. A file system without such locks is
// traced and taken as locked: the caller goes on as it would alone.
int LockFileWithin(int fd, int operation);

// The same wait, with lock as the call that takes it (flock(2) above; a test may put in one that fails
// as a file system without locks does) and every other failure answered: 0, EWOULDBLOCK past the
// bound, or the call's error (ENOLCK and the like where the file system takes no lock).
using LockCall = int (*)(int fd, int operation);
int TryLockWithin(int fd, int operation, LockCall lock);

// How long a save or a load waits for another program's lock on a file: 5 seconds, unless a test
// set another bound (a zero bound sets the 5 seconds again).
std::chrono::milliseconds LockWaitBound();
void SetLockWaitBound(std::chrono::milliseconds bound);
