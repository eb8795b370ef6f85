#pragma once
// A name given to a file, made durable before a save counts on it.
#include <string>

// Makes the name path durable: the flush of its folder, answered as FlushFolder answers it, then the
// flush of the file by that name, 0 or that flush's error (traced too). A FUSE view (bindfs, sshfs)
// answers a folder's flush with success when the file system under it implements none, and nothing
// reaches the disk; the file's own flush does, and on a journaling file system it commits the names
// given to the file with it. A file system that refuses the flush through a handle opened for reading
// is asked again through one opened for writing, where this user may write the file. A file this user
// cannot open answers the folder's flush alone.
int MakeNameDurable(const std::string& path);
