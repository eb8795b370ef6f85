#pragma once
// Writing a whole file so that it is either completely there or not changed at all.
#include <cstdint>
#include <span>
#include <string>

// Writes data to a new file beside path, flushes it to the disk and renames it over path. On any
// failure the temporary file is removed, an earlier file at path stays as it was, and
// std::system_error (a std::runtime_error) "Cannot save \"PATH\": REASON" says why: REASON is the
// system's text for its code().
//
// A file at path that this process could not open for writing is not replaced: the save fails with
// "Permission denied" (or the system's other reason) before anything is written.
//
// The new file takes the old one's place whole: it gets the old file's permission bits, group and
// extended attributes, the access control list among them (and its owner, where this process may give
// it; a permission bit or attribute that cannot be set is only traced). When path is a symbolic link,
// the file the link leads to is replaced in its own folder and the link stays a link. Links are
// followed as the system follows them: a link in a sticky folder that every user may write, owned
// neither by this process's user nor by the folder's owner, fails the save with "Permission denied".
//
// After the rename the folder is flushed, so the new name survives a power cut before the caller
// answers anyone; a flush of the folder that fails is only traced, because the file was already
// replaced whole. Hard links to the old file keep the old bytes: a rename cannot carry them over.
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data);

// The file a replacement of path writes: path itself, or the end of the chain of symbolic links that
// path starts (which need not exist yet). A chain that loops, runs longer than the system's 40 links
// or holds a link that the system would not follow answers path; WriteFileReplacing refuses the last.
std::string ReplacedFilePath(const std::string& path);
