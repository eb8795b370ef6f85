/*
 * Gives the effective user's home from the password database, or the test hook's answer instead; a
 * missing or relative home comes back empty.
 */
#include "platform/save/accounthome.h"

#include <pwd.h>
#include <unistd.h>

namespace {

AccountHomeHook accountHomeHook = nullptr;

}  // namespace

std::string AccountHome() {
    if (accountHomeHook != nullptr) {
        return accountHomeHook();
    }
    const struct passwd* user = getpwuid(geteuid());
    return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

void SetAccountHomeHook(AccountHomeHook hook) {
    accountHomeHook = hook;
}
