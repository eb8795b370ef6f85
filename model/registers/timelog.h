#pragma once
// The time log "roller.tlg": one line per stored set of judges' marks, in the folder of the competition
// file, shared by the competitions of that folder.
//
// A line is ten fields in double quotes separated by semicolons: date and time (UTC), the log file's
// own name, championship, competition, part, element number, element, competitor and the number of
// judges. A double quote inside a field is doubled, and a line break or any other byte below 0x20 is
// written as a blank, so that an entry is always one line. Lines end in LF.
#include <string>

// Formats one line with the current time and appends it to the file in one write. Lines of different
// threads and processes never mix, and a line cut short by a full disk is taken back off. A new log is
// made 0666 less the umask, in the folder's group where the folder gives its group to new files. On a
// file system without file locks the line is still appended, in one write, and the missing lock is
// traced. A line always begins on a line of its own: after a log that ends inside a line (cut short by
// a writer without the lock) a line end goes first. The log is opened as OpenForAppending opens a file
// (linkrule.h): a link another user left in a sticky folder, a FIFO or a folder is refused at once; a
// log its file system will not open for appending (a FUSE SMB client) is still written at its end
// under the lock. A file that cannot be opened or written shows "Can't write to roller.tlg!" (the line
// is lost; the caller is not told), and why it could not be opened is traced.
void writeTimeLogLine(const char* pszFileName, const char* pszChampionship, const char* pszCompetition,
                      const char* pszPart, const char* pszElementNo, const char* pszElement,
                      const char* pszCompetitor, int judges);

// The line itself, without the time of day taken from the clock (tests check it).
std::string formatTimeLogLine(const struct tm& utc, const char* pszFileName, const char* pszChampionship,
                              const char* pszCompetition, const char* pszPart, const char* pszElementNo,
                              const char* pszElement, const char* pszCompetitor, int judges);

// For tests: the call that locks the log against other processes, flock(2) unless a test puts in
// another (one that fails as a file system without locks does). Returns the call before.
using TimeLogLockCall = int (*)(int fd, int operation);
TimeLogLockCall SetTimeLogLockForTesting(TimeLogLockCall call);
