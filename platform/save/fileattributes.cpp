#include "platform/save/fileattributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/sys/debug.h"

namespace {

std::atomic<decltype(AttributeReadCalls::get)> getCall{::getxattr};
std::atomic<decltype(AttributeReadCalls::list)> listCall{::listxattr};

// One name in each name space that a file's attributes live in, the access control list first (the
// name a local disk answers at once).
constexpr const char* kNameSpaceProbes[] = {"system.posix_acl_access", "user.scorvane", "security.scorvane",
                                            "trusted.scorvane"};

// Whether the file system of from reads attributes in some name space: a copy reads every value it
// sets, so where none can be read there is nothing to copy. A missing attribute (ENODATA) is an
// answer of a file system that keeps them. The error of the last refusal is left in errno.
bool readsAttributes(const std::string& from, AttributeReadCalls calls) {
    for (const char* name : kNameSpaceProbes) {
        if (calls.get(from.c_str(), name, nullptr, 0) >= 0 || errno != ENOTSUP) {
            return true;
        }
    }
    return false;
}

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

AttributeReadCalls SetAttributeReadCallsForTesting(AttributeReadCalls calls) {
    return {getCall.exchange(calls.get), listCall.exchange(calls.list)};
}

void MatchExtendedAttributes(const std::string& from, int fd) {
    const AttributeReadCalls calls{getCall.load(), listCall.load()};
    // The listing is asked for only where it can lead to a copy: a FUSE SMB client fails it with an
    // I/O error after seconds and then drops the share for seconds more, so the rename that ends the
    // save would fail as well.
    if (!readsAttributes(from, calls)) {
        DebugPrintf("The attributes of \"%s\" are not copied: its file system reads none (%s)\n",
                    from.c_str(), std::strerror(errno));
        return;
    }
    std::vector<char> names;
    if (!readGrowing([&](char* list, std::size_t size) { return calls.list(from.c_str(), list, size); },
                     names)) {
        // Whatever fd carries stays too: the file system that could not list from's would be asked
        // again.
        DebugPrintf("Cannot list the attributes of \"%s\", none is copied: %s\n", from.c_str(),
                    std::strerror(errno));
        return;
    }
    removeOthers(fd, names, from);
    std::vector<char> value;
    for (const std::string_view name : namesIn(names)) {
        const bool copied =
            readGrowing([&](char* data,
                            std::size_t size) { return calls.get(from.c_str(), name.data(), data, size); },
                        value) &&
            fsetxattr(fd, name.data(), value.data(), value.size(), 0) == 0;
        if (!copied) {
            DebugPrintf("Cannot keep the attribute %s of \"%s\": %s\n", name.data(), from.c_str(),
                        std::strerror(errno));
        }
    }
}
