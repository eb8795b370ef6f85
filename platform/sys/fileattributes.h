#pragma once
// The extended attributes a file carries (the access control list among them).
#include <string>

// Sets on the open file fd every extended attribute of the file at from. An attribute that cannot be
// read or set (a name space this process may not write, a file system without it) is traced and
// passed over: what the copy misses never stops the caller.
void CopyExtendedAttributes(const std::string& from, int fd);
