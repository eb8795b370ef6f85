#include "platform/save/account.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

AccountHook accountHook = nullptr;

}  // namespace

namespace {

// The account's name, primary group and home from the password database, without its groups.
Account fromPasswords() {
    Account account;
    const struct passwd* user = getpwuid(geteuid());
    if (user == nullptr || user->pw_name == nullptr) {
        return account;
    }
    account.name = user->pw_name;
    account.group = user->pw_gid;
    if (user->pw_dir != nullptr && user->pw_dir[0] == '/') {
        account.home = user->pw_dir;
    }
    return account;
}

}  // namespace

Account ThisAccount() {
    if (accountHook != nullptr) {
        return accountHook();
    }
    Account account = fromPasswords();
    if (account.name.empty()) {
        return account;
    }
    // The groups that list him as a member, as root's command reads them: where the database lists no
    // members (a directory that does not enumerate), he has his primary group alone, and the advice asks
    // no more of root than his command will do.
    account.groups = {account.group};
    setgrent();
    while (const struct group* entry = getgrent()) {
        for (char** member = entry->gr_mem; member != nullptr && *member != nullptr; ++member) {
            if (account.name == *member) {
                account.groups.push_back(entry->gr_gid);
                break;
            }
        }
    }
    endgrent();
    return account;
}

// The home alone, which every save in place may ask for: the groups, which a directory may take long
// to list, are read only where an advice needs them.
std::string AccountHome() {
    return accountHook != nullptr ? accountHook().home : fromPasswords().home;
}

void SetAccountHook(AccountHook hook) {
    accountHook = hook;
}
