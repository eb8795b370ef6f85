#pragma once
// This user's account as the password and group databases give it: the home his logins start in (the
// one place where folders that root left on his key's way are his to have put right), his name, his
// primary group and the groups that list him as a member. HOME, which anyone may set to any folder, does not
// tell the home.
#include <sys/types.h>

#include <string>
#include <vector>

struct Account {
    std::string name;  // empty where the database has no account for this user
    gid_t group = 0;
    std::string home;           // a full path, or empty where the account gives none
    std::vector<gid_t> groups;  // his primary group among them
};

// The effective user's account.
Account ThisAccount();

// The effective user's home as the password database gives it; empty where it gives none.
std::string AccountHome();

// A seam for tests, whose users have no account: hook (nullptr: none) answers in the databases' place.
using AccountHook = Account (*)();
void SetAccountHook(AccountHook hook);
