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
    // getgrouplist says how many there are when the room given is too small.
    int count = 16;
    for (int tries = 0; tries < 3; ++tries) {
        account.groups.resize(static_cast<std::size_t>(count));
        if (getgrouplist(account.name.c_str(), account.group, account.groups.data(), &count) >= 0) {
            account.groups.resize(static_cast<std::size_t>(count));
            return account;
        }
    }
    account.groups = {account.group};
    return account;
}

std::string AccountHome() {
    return ThisAccount().home;
}

void SetAccountHook(AccountHook hook) {
    accountHook = hook;
}
