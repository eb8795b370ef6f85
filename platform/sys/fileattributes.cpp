#include "platform/sys/fileattributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/sys/debug.h"

namespace {

// What read(path, buffer, size) gives, with a buffer grown as the answer needs (the value may grow
// between asking for its size and reading it): false when it cannot be read.
template <class Read>
bool readGrowing(Read read, std::vector<char>& buffer) {
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return false;
        }
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

}  // namespace

void CopyExtendedAttributes(const std::string& from, int fd) {
    std::vector<char> names;
    if (!readGrowing([&](char* list, std::size_t size) { return listxattr(from.c_str(), list, size); },
                     names)) {
        if (errno != ENOTSUP) {
            DebugPrintf("Cannot list the attributes of \"%s\": %s\n", from.c_str(), std::strerror(errno));
        }
        return;
    }
    std::vector<char> value;
    // The list is names, each ended by a zero byte.
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view name(names.data() + at);
        at += name.size() + 1;
        const bool copied =
            readGrowing(
                [&](char* data, std::size_t size) { return getxattr(from.c_str(), name.data(), data, size); },
                value) &&
            fsetxattr(fd, name.data(), value.data(), value.size(), 0) == 0;
        if (!copied) {
            DebugPrintf("Cannot keep the attribute %s of \"%s\": %s\n", name.data(), from.c_str(),
                        std::strerror(errno));
        }
    }
}
