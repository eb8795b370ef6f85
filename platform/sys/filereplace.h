#pragma once
// Writing a whole file so that it is either completely there or not changed at all.
#include <cstdint>
#include <span>
#include <string>

// Writes data to a new file beside path, flushes it to the disk and renames it over path. On any
// failure the temporary file is removed, an earlier file at path stays as it was, and
// std::runtime_error "Cannot save \"PATH\": REASON" says why (REASON is the system's text).
//
// The new file takes the old one's place whole: it gets the old file's permission bits and group (and
// its owner, where this process may give it). When path is a symbolic link, the file the link leads to
// is replaced in its own folder and the link stays a link. After the rename the folder is flushed, so
// the new name survives a power cut before the caller answers anyone; a flush of the folder that fails
// is only traced, because the file was already replaced whole. Hard links to the old file keep the old
// bytes: a rename cannot carry them over.
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data);

// The file a replacement of path writes: path itself, or the end of the chain of symbolic links that
// path starts (which need not exist yet). A chain that loops or runs too long answers path.
std::string ReplacedFilePath(const std::string& path);
