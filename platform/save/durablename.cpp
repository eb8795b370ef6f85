#include "platform/save/durablename.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/save/savesteps.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

namespace {

// The flush of the file open at fd, 0 or its error; a file system that keeps no flush of its own to
// ask for answers 0.
int flushOnce(int fd) {
    int error = InjectedSaveFault(SaveFault::NameFlush);
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    return error == EINVAL || error == ENOTSUP || error == ENOSYS ? 0 : error;
}

int openForFlush(const std::string& path, int access) {
    return open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

int MakeNameDurable(const std::string& path) {
    if (const int error = FlushFolder(FolderOfPath(path)); error != 0) {
        return error;
    }
    bool forWriting = false;
    int fd = openForFlush(path, O_RDONLY);
    if (fd < 0 && errno == EACCES) {
        fd = openForFlush(path, O_WRONLY);
        forWriting = true;
    }
    if (fd < 0) {
        DebugPrintf("Cannot open \"%s\" to flush its name: %s\n", path.c_str(), std::strerror(errno));
        return 0;
    }
    int error = flushOnce(fd);
    // Some file systems refuse to flush through a handle opened for reading (an SMB client of older
    // kernels answers EACCES or EBADF): the flush is asked once more through a handle opened for
    // writing, where this user may write the file, before the name counts as not durable.
    if ((error == EACCES || error == EBADF) && !forWriting) {
        if (const int writable = openForFlush(path, O_WRONLY); writable >= 0) {
            close(fd);
            fd = writable;
            error = flushOnce(fd);
        }
    }
    if (error != 0) {
        DebugPrintf("Cannot flush \"%s\" by its name: %s\n", path.c_str(), std::strerror(error));
    }
    close(fd);
    return error;
}
