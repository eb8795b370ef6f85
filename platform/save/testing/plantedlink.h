#pragma once
// Test support: a championship folder shared by a group, with a symbolic link at a name in it that
// leads to an operator's own file outside it. Every writer of a file in a shared folder is tried on it:
// a link another user planted in a sticky folder must lead nowhere, the operator's own link goes on
// leading to his file.
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

struct PlantedLink {
    std::string notes;  // the operator's own file, in a folder of his own
    std::string link;   // the link in the shared folder, leading to notes
};

// Below root (made 0755): home/notes.txt holding notesText, owned (with home) by notesOwner; a folder
// shared of root and group, with folderMode; and at name in it a link to notes of linkOwner and group.
// A step that fails throws, which fails the test that called it.
inline PlantedLink PlantLink(const std::string& root, mode_t folderMode, uid_t notesOwner, uid_t linkOwner,
                             gid_t group, const std::string& name, const std::string& notesText) {
    const auto check = [](bool done, const std::string& what) {
        if (!done) {
            throw std::runtime_error(what + ": " + std::strerror(errno));
        }
    };
    const std::string home = root + "/home";
    const std::string shared = root + "/shared";
    PlantedLink planted{home + "/notes.txt", shared + "/" + name};
    check(::chmod(root.c_str(), 0755) == 0, "chmod " + root);
    check(::mkdir(home.c_str(), 0755) == 0 && ::chown(home.c_str(), notesOwner, notesOwner) == 0,
          "make " + home);
    std::ofstream(planted.notes) << notesText;
    check(::chown(planted.notes.c_str(), notesOwner, notesOwner) == 0, "chown " + planted.notes);
    check(::mkdir(shared.c_str(), 0700) == 0 && ::chown(shared.c_str(), 0, group) == 0 &&
              ::chmod(shared.c_str(), folderMode) == 0,
          "make " + shared);
    check(::symlink(planted.notes.c_str(), planted.link.c_str()) == 0 &&
              ::lchown(planted.link.c_str(), linkOwner, group) == 0,
          "link " + planted.link);
    return planted;
}
