#pragma once
// Why this user's key cannot be used, and what to do, in words that, followed as written by the user
// they address (or by root where they say so), clear the refusal and take nothing from anyone: no
// other account's folder or key is handed over, nothing is moved onto a name that is taken, and one
// command covers every folder of his own in the key's way. Every path in a command is one word of the
// shell (ShellWord), so no name runs anything.
#include <sys/stat.h>

#include <string>

// Where the user keeps his own data: top is $XDG_DATA_HOME, else his home; folder is the data folder
// in it; named tells the advice what chose top; home is his home ($HOME, else his account's): root's
// folders in it may be his to have put right only where it is the home his account has. All empty when there
// is no home to find it in.
struct DataPlace {
    std::string top;
    std::string folder;
    std::string named;
    std::string home;
};

// Why a key is not taken, beside the system's errors.
inline constexpr int kNotRegular = -1;
inline constexpr int kNotPrivate = -2;
inline constexpr int kWrongLength = -3;
inline constexpr int kFolderNotPrivate = -4;  // the folder cannot keep a private file

// What follows the key's name where this user moves it aside because others could read it.
inline constexpr const char* kExposedKey = ".exposed";

// Where a user without a home of his own is to keep his key.
inline constexpr const char* kLastingFolder =
    "one lasting folder of this user's own on a local disk, the same at every start";

// The Perl program, on one line, of the command with which root makes this user the one folder that his
// key needs, in a folder of root's on its way, and gives him nothing of root's: what it checks is told
// beside its readable source, makekeysfolder.pl. Its arguments: his number and name, his home and
// DEV:INO of it, each name of the folders of root's from there down to the one the folder is made in,
// followed by DEV:INO of the folder this user saw at it, and the name of the folder to make, followed by
// DEV:INO of the folder of root's that stands there and goes aside, or by "-" where none does.
extern const char* const kMakeKeysFolder;

// A path as the prose of a message names it; a command names it as ShellWord does.
inline std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// What is wrong with the key at path in place's folder (error as reading, making its folders or making
// it answered; making tells whether it came from making the key; st: what the key's name shows) and
// what to do about it. keepsPrivate: whether the folder keeps a private file, where that matters.
std::string KeyProblem(const DataPlace& place, const std::string& path, int error, bool make, bool making,
                       const struct stat& st, bool keepsPrivate);

// The command that moves what stands at path aside, keeping it, to the first free name that suffix
// begins (mv -n moves nothing onto a name that is taken, and says nothing, so the name given is one
// that is free now).
std::string MoveAsideCommand(const std::string& path, const std::string& suffix);
