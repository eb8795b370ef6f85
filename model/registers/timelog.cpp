#include "model/registers/timelog.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/sys/notifier.h"

namespace {

// Serialises the writers of this process; the file lock below does the same between processes.
std::mutex timeLogMutex;

// One field: the text in double quotes, a double quote inside it doubled, so the line stays parseable.
void appendField(std::string& line, const char* text) {
    line += '"';
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        if (*c == '"') {
            line += '"';
        }
        line += *c;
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

// Every process that logs into the folder appends under this lock, so the length taken here stays the
// end of the log until the line is out or cut back: a cut never takes another writer's line with it.
bool lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Appends the line, or cuts a part of it that was written back off again (a full disk stops a write
// midway), so that the next line does not continue a broken one. A line of which nothing went out
// leaves the log alone.
bool appendWhole(int fd, const std::string& line) {
    if (!lockExclusively(fd)) {
        return false;
    }
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        return false;
    }
    const size_t written = writeAll(fd, line);
    if (written == line.size()) {
        return true;
    }
    if (written > 0) {
        while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
    }
    return false;
}

}  // namespace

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
        const int fd = ::open(pszFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            written = appendWhole(fd, line);
            written = ::close(fd) == 0 && written;
        }
    }
    if (!written) {
        Notify("Fehler", "Can't write to roller.tlg!", MsgButtons::Ok);
    }
}
