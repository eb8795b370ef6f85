#include "platform/save/durablename.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/save/savesteps.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

int MakeNameDurable(const std::string& path) {
    if (const int error = FlushFolder(FolderOfPath(path)); error != 0) {
        return error;
    }
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        DebugPrintf("Cannot open \"%s\" to flush its name: %s\n", path.c_str(), std::strerror(errno));
        return 0;
    }
    int error = InjectedSaveFault(SaveFault::NameFlush);
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (error == EINVAL || error == ENOTSUP || error == ENOSYS) {
        error = 0;
    }
    if (error != 0) {
        DebugPrintf("Cannot flush \"%s\" by its name: %s\n", path.c_str(), std::strerror(error));
    }
    close(fd);
    return error;
}
