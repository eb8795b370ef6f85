#pragma once
// The home that this user's account has in the password database: the folder his logins start in,
// and the one place where folders that root left on his key's way may be his to be given. HOME, which
// anyone may set to any folder, does not tell it.
#include <string>

// The effective user's home as the password database gives it; empty where it gives none.
std::string AccountHome();

// A seam for tests, whose users have no account: hook (nullptr: none) answers in the database's place.
using AccountHomeHook = std::string (*)();
void SetAccountHomeHook(AccountHomeHook hook);
