#pragma once
// Which symbolic links a file we write or append to is reached through: the links the system itself
// would follow for this process, and besides those no link that another user left in a sticky folder
// of a group.
#include <sys/types.h>

#include <string>

struct LinkChainEnd {
    std::string file;      // the end of the chain, or the path itself when it cannot be followed
    bool refused = false;  // a link on the way that is not followed (see FollowLinks)
};

// Follows the chain of symbolic links that path starts. A link in a sticky folder (whoever may write
// the folder, so a shared 3775 group folder as well as /tmp) that neither this process's user nor the
// folder's owner owns is not followed: path is answered with refused set. A chain that loops or runs
// longer than the system's 40 links answers path (an open of it then fails with the system's reason).
LinkChainEnd FollowLinks(const std::string& path);

// A file opened for appending, or why it was not.
struct AppendingFile {
    int fd = -1;          // open for appending (close it), or -1
    std::string refusal;  // when fd is -1: why, in words ("not a regular file", the system's reason)
};

// Opens the file at path for appending, creating it when it is missing (0666, the umask and the
// folder's defaults apply), through the links FollowLinks follows. It never waits: a FIFO, a folder or
// anything else that is not a regular file is refused at once, as is a refused link. A file whose file
// system refuses to open it for appending (EIO, EOPNOTSUPP or EINVAL, as a FUSE SMB client answers) is
// opened for writing and only then set to append, so each write still goes to the end the system
// knows; from then on this process opens that file so at once (traced). Such a client may fail every
// call on the share for a while after the refusal: the open for writing that fails with EIO right
// after it is asked again within the bound of a lock wait (LockWaitBound, fileio.h).
AppendingFile OpenForAppending(const std::string& path);

// For tests: the call that opens the file, open(2) unless a test puts in another (one that refuses
// O_APPEND as some network file systems do). Returns the call before.
using AppendOpenCall = int (*)(const char* path, int flags, mode_t mode);
AppendOpenCall SetAppendOpenForTesting(AppendOpenCall call);
