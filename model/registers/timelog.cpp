#include "model/registers/timelog.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/save/filelock.h"
#include "platform/save/linkrule.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/notifier.h"

namespace {

// Serialises the writers of this process; the file lock below does the same between processes.
std::mutex timeLogMutex;

// One field: the text in double quotes, a double quote inside it doubled, so the line stays parseable.
// An entry is one line: a line break or any other control byte in a name goes out as a blank.
void appendField(std::string& line, const char* text) {
    line += '"';
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        if (*c == '"') {
            line += '"';
        }
        line += static_cast<unsigned char>(*c) < 0x20 ? ' ' : *c;
    }
    line += "\";";
}

// The bytes of line that reached the file; short of the whole line when a write failed midway.
size_t writeAll(int fd, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

std::atomic<TimeLogLockCall> timeLogLock{::flock};

enum class Lock { held, unsupported, failed };

// Every process that logs into the folder appends under this lock, so the length taken here stays the
// end of the log until the line is out or cut back: a cut never takes another writer's line with it.
// Some file systems (network mounts among them) take no lock at all. Anyone who may read the log may
// hold its lock: the wait for it has the bound of every other file's lock, and then the line is lost
// rather than the marks held up.
Lock lockExclusively(int fd) {
    const int error = TryLockWithin(fd, LOCK_EX, timeLogLock.load());
    if (error == 0) {
        return Lock::held;
    }
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL) {
        DebugPrintf("writeTimeLogLine: the log cannot be locked (%s), the line goes out in one write\n",
                    std::strerror(error));
        return Lock::unsupported;
    }
    DebugPrintf("writeTimeLogLine: the log cannot be locked (%s)\n",
                error == EWOULDBLOCK ? "another program holds it" : std::strerror(error));
    return Lock::failed;
}

// Whether the log of fd (open for writing only) ends inside a line: one that a writer without the lock
// left cut short, or one that another program wrote without a line end. The last byte is read through
// a descriptor of its own on the same file; a log that cannot be read is taken as ending on a line end.
bool endsInsideALine(int fd, off_t size) {
    if (size <= 0) {
        return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int reader = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) {
        DebugPrintf("writeTimeLogLine: the end of the log cannot be read (%s)\n", std::strerror(errno));
        return false;
    }
    char last = '\n';
    const bool read = ::pread(reader, &last, 1, size - 1) == 1;
    ::close(reader);
    return read && last != '\n';
}

// The line as it is appended to the log of fd: on a line of its own, so that it is never joined with
// the cut end of another.
std::string onALineOfItsOwn(int fd, const std::string& line) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && endsInsideALine(fd, st.st_size) ? "\n" + line : line;
}

// Without the lock a part of a line could not be cut back safely (another writer's line may follow
// it already): the line goes out in one write, which the system puts whole at the end of the log.
bool appendUnlocked(int fd, const std::string& line) {
    const std::string entry = onALineOfItsOwn(fd, line);
    ssize_t n = 0;
    do {
        n = ::write(fd, entry.data(), entry.size());
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(entry.size());
}

// Appends the line, or cuts a part of it that was written back off again (a full disk stops a write
// midway), so that the next line does not continue a broken one. A line of which nothing went out
// leaves the log alone.
bool appendWhole(int fd, const std::string& line) {
    switch (lockExclusively(fd)) {
        case Lock::failed:
            return false;
        case Lock::unsupported:
            return appendUnlocked(fd, line);
        case Lock::held:
            break;
    }
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        return false;
    }
    const std::string entry = endsInsideALine(fd, before.st_size) ? "\n" + line : line;
    const size_t written = writeAll(fd, entry);
    if (written == entry.size()) {
        return true;
    }
    if (written > 0) {
        while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
    }
    return false;
}

}  // namespace

TimeLogLockCall SetTimeLogLockForTesting(TimeLogLockCall call) {
    return timeLogLock.exchange(call);
}

std::string formatTimeLogLine(const struct tm& utc, const char* pszFileName, const char* pszChampionship,
                              const char* pszCompetition, const char* pszPart, const char* pszElementNo,
                              const char* pszElement, const char* pszCompetitor, int judges) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "\"%04d/%02d/%02d\";\"%02d:%02d:%02d\";", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string line = stamp;
    for (const char* field :
         {pszFileName, pszChampionship, pszCompetition, pszPart, pszElementNo, pszElement, pszCompetitor}) {
        appendField(line, field);
    }
    line += "\"" + std::to_string(judges) + "\"\n";
    return line;
}

void writeTimeLogLine(const char* pszFileName, const char* pszChampionship, const char* pszCompetition,
                      const char* pszPart, const char* pszElementNo, const char* pszElement,
                      const char* pszCompetitor, int judges) {
    assert(pszFileName != NULL);
    const std::time_t now = std::time(nullptr);
    struct tm utc {};
    gmtime_r(&now, &utc);
    const std::string line = formatTimeLogLine(utc, pszFileName, pszChampionship, pszCompetition, pszPart,
                                               pszElementNo, pszElement, pszCompetitor, judges);
    bool written = false;
    {
        std::lock_guard<std::mutex> guard(timeLogMutex);
        // Made like any new file, 0666 less the umask and in the folder's group where the folder says so:
        // every operator of a shared folder appends to the same log. A link that another user planted
        // in a shared folder, a FIFO or a folder at its name is refused at once.
        const AppendingFile log = OpenForAppending(pszFileName);
        if (log.fd >= 0) {
            written = appendWhole(log.fd, line);
            written = ::close(log.fd) == 0 && written;
        } else {
            DebugPrintf("writeTimeLogLine: cannot open %s: %s\n", pszFileName, log.refusal.c_str());
        }
    }
    if (!written) {
        Notify("Fehler", "Can't write to roller.tlg!", MsgButtons::Ok);
    }
}
