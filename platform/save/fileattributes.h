#pragma once
// The extended attributes a file carries (the access control list among them).
#include <sys/types.h>

#include <string>

// Makes the extended attributes of the open file fd those of the file at from: each of from's is set,
// and each that fd carries and from does not (an access control list the folder's default gave it)
// is removed. An attribute that cannot be read, set or removed (a name space this process may not
// write, a file system without it) is traced and passed over: what the copy misses never stops the
// caller. Where from's file system reads no attribute at all, or cannot list them, nothing more is
// asked of it (why is traced): a client that fails a listing may drop the whole share for a while.
void MatchExtendedAttributes(const std::string& from, int fd);

// For tests: the calls that read from's attributes, getxattr(2) and listxattr(2) unless a test puts in
// others (a file system that reads none, a listing that fails). Returns the calls before.
struct AttributeReadCalls {
    ssize_t (*get)(const char* path, const char* name, void* value, size_t size);
    ssize_t (*list)(const char* path, char* list, size_t size);
};
AttributeReadCalls SetAttributeReadCallsForTesting(AttributeReadCalls calls);
