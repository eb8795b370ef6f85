#pragma once
// The extended attributes a file carries (the access control list among them).
#include <string>

// Makes the extended attributes of the open file fd those of the file at from: each of from's is set,
// and each that fd carries and from does not (an access control list the folder's default gave it)
// is removed. An attribute that cannot be read, set or removed (a name space this process may not
// write, a file system without it) is traced and passed over: what the copy misses never stops the
// caller.
void MatchExtendedAttributes(const std::string& from, int fd);
