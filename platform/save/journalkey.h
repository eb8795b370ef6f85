#pragma once
// The user's own secret key, which proves a journal of a save in place to be his: a journal carries a
// code over all its bytes under the key of the user who wrote it, and only a journal whose code this
// user's key verifies is ever applied. Owner, mode, links and access control lists prove nothing on a
// share that shows one owner for every file, maps users or numbers inodes afresh.
//
// The key is 32 random bytes in "journal.key" of the user's own data folder ($XDG_DATA_HOME/scorvane,
// else $HOME/.local/share/scorvane, the home being the effective user's when $HOME is unset), never in
// a championship folder. It is made on first use, whole: a private temporary is written and then
// linked at the name without replacing anything, so two programs starting at once agree on one key.
// It is taken only when it is a regular file of this user that no one else may read, of its length:
// a key that others may read proves nothing, so a save in place is refused until it is private again,
// and a folder that cannot keep a private file (a share that ignores a change of mode) keeps no key.
// The folders made on the way to it are the user's alone (0700) whatever the umask, so that a strict
// one does not leave them unusable to him; a folder on the way that he cannot use, or another user's
// key at its name, is named with what to do, one command for all the folders in the way: a key moved
// aside goes to a name that is free, and another account's folders, and its key in them, stay its own
// (this user's key goes to a folder of his own instead).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

using JournalKey = std::array<std::uint8_t, 32>;
using JournalCode = std::array<std::uint8_t, 32>;

// Reads this user's key into key, making it first when make is set and it is not there yet: "" when
// key holds it, else why not and what to do, in words that name the key's path. missing, when given,
// tells whether there simply is no key yet (and make was not set).
std::string ReadJournalKey(bool make, JournalKey& key, bool* missing = nullptr);

// Where this user's key is kept, or empty when this user has no home to keep it in.
std::string JournalKeyPath();

// A key of this account that this program's advice, or docs/SAVING.md, had it move aside: journals of
// saves that stopped before the move are verified only by it.
struct EarlierKey {
    std::string path;
    bool exposed;  // moved aside because others could read it: named, never tried on its own
};
// The earlier keys that are there now, the exposed ones last.
std::vector<EarlierKey> EarlierKeysOfThisAccount();

// The code of the bytes of parts, one after the other, under key (HMAC-SHA-256).
JournalCode CodeOf(const JournalKey& key, std::initializer_list<std::span<const std::uint8_t>> parts);
