#include "platform/save/account.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

AccountHook accountHook = nullptr;

}  // namespace

Account ThisAccount() {
    if (accountHook != nullptr) {
        return accountHook();
    }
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

std::string AccountHome() {
    return ThisAccount().home;
}

void SetAccountHook(AccountHook hook) {
    accountHook = hook;
}
