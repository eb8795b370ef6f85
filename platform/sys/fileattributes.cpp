#include "platform/sys/fileattributes.h"

#include <sys/xattr.h>

#include <algorithm>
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

// The names in a list as listxattr gives it: each ended by a zero byte.
std::vector<std::string_view> namesIn(const std::vector<char>& list) {
    std::vector<std::string_view> names;
    for (std::size_t at = 0; at < list.size();) {
        names.emplace_back(list.data() + at);
        at += names.back().size() + 1;
    }
    return names;
}

// Removes from fd every attribute that is not in keep (a list as listxattr gives it).
void removeOthers(int fd, const std::vector<char>& keep, const std::string& from) {
    std::vector<char> own;
    if (!readGrowing([&](char* list, std::size_t size) { return flistxattr(fd, list, size); }, own)) {
        return;
    }
    const std::vector<std::string_view> kept = namesIn(keep);
    for (const std::string_view name : namesIn(own)) {
        if (std::find(kept.begin(), kept.end(), name) == kept.end() && fremovexattr(fd, name.data()) != 0) {
            DebugPrintf("Cannot remove the attribute %s that \"%s\" has not: %s\n", name.data(), from.c_str(),
                        std::strerror(errno));
        }
    }
}

}  // namespace

void MatchExtendedAttributes(const std::string& from, int fd) {
    std::vector<char> names;
    if (!readGrowing([&](char* list, std::size_t size) { return listxattr(from.c_str(), list, size); },
                     names)) {
        if (errno != ENOTSUP) {
            DebugPrintf("Cannot list the attributes of \"%s\": %s\n", from.c_str(), std::strerror(errno));
        }
        return;
    }
    removeOthers(fd, names, from);
    std::vector<char> value;
    for (const std::string_view name : namesIn(names)) {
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
