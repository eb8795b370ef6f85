#pragma once
// What a load or a save says when a journal stands in its way, in words an operator can act on: each
// advice, followed as written by the user it addresses, clears the refusal and loses nothing.
#include <sys/stat.h>

#include <string>

#include "platform/save/journalbytes.h"
#include "platform/save/savejournal.h"

// Who looks at a file's journals, and what they need of them.
enum class Purpose {
    Load,         // the file must be whole: a stopped save is finished, or the load refused
    SaveInPlace,  // as a load, and one of the journal's names must be free
    NewCopy,      // the whole file is replaced: as a load, so that no journal is left that it supersedes
};

// What a thing at a journal's name is, in words, with its owner.
std::string WhatIs(const struct stat& st);

// Why a save in place finds no name for its journal: the first name is taken by the thing of status st.
std::string NameTaken(const std::string& journal, const struct stat& st);

// What a load or a save says of a file whose stopped save only the journal's owner can read: who clears
// it by opening holder (the file whose link leads to the journal: file itself, or a half-saved file
// renamed) on the computer that was saving it, or, where that account is gone, what root can do.
// status: the journal's status.
std::string OthersRefusal(const std::string& file, const std::string& holder, const std::string& journal,
                          const struct stat& status, Purpose purpose);

// What a load or a save says of a file that a journal this user's key does not verify shows half
// copied: the journal may hold a stopped save, which nothing here can prove, and where it may be
// finished. keyProblem: why this account's own key cannot be used, or empty when the journal simply
// was written under another key. status: the journal's status.
std::string AnotherKeysRefusal(Purpose purpose, const std::string& file, const std::string& journal,
                               const Journal& parsed, const struct stat& status,
                               const std::string& keyProblem);

// What a load or a save says of a file that a journal of this user fits in no way, where the journal
// cannot be told to be another file's: the file may be half saved, or changed since by another
// program. Nothing is to be lost by following it: the journal is moved aside, not removed.
std::string UndecidedRefusal(const std::string& file, const std::string& journal, Purpose purpose);

// A stopped save of file that this user's key verifies and that cannot be finished, for error.
JournalRefusal Unfinished(const std::string& file, int error);
