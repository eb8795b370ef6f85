#pragma once
// Test support: asks a question in a child process that has given up root for another user, so that
// tests run as root can see what the system refuses that user (root may write any file and folder, so
// only such a child shows a refusal). The question answers in text, which comes back to the test: it
// runs in another process, so an assertion inside it would be lost.
#include <grp.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// A test that needs users other than the tester's own: outside root it is skipped, with the reason,
// rather than run as the tester's own user, which would prove nothing.
#define SKIP_WITHOUT_OTHER_USERS()                                                     \
    do {                                                                               \
        if (::geteuid() != 0) {                                                        \
            GTEST_SKIP() << "only root can act as other users; run the suite as root"; \
        }                                                                              \
    } while (false)

// Makes this process (a child of the test) user id, whose group is the same number, and who is in
// groups besides: true when it is that user now. A process that already is that user stays as it is.
inline bool BecomeUser(uid_t id, const std::vector<gid_t>& groups) {
    if (::geteuid() == id) {
        return true;
    }
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
        return false;
    }
    // The test's users have no account: each gets a home of its own, kept across tests as a real home
    // is, where its saves keep what is private to it (the key of its journals).
    const std::string home = "/tmp/scorvane-test-home-" + std::to_string(id);
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    return true;
}

// The answer of ask() run as user id, whose group is the same number, and who is in groups besides
// (none by default). When the process already is that user, the child asks as it is. An answer that
// did not come back whole says so.
inline std::string AnswerAsUser(uid_t id, const std::vector<gid_t>& groups,
                                const std::function<std::string()>& ask) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "(no pipe to the child)";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string answer =
            BecomeUser(id, groups) ? ask() : "(the child could not become user " + std::to_string(id) + ")";
        std::size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::write(channel[1], answer.data() + sent, answer.size() - sent);
            if (n <= 0) {
                ::_exit(2);
            }
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return answer + "(the child did not end normally)";
    }
    return answer;
}

inline std::string AnswerAsUser(uid_t id, const std::function<std::string()>& ask) {
    return AnswerAsUser(id, {}, ask);
}

// The user a test's child becomes when the test runs as root.
inline constexpr uid_t kOtherUserId = 4242;

// The answer of ask() as an operator's account would give it: a child of root gives up root for
// kOtherUserId; a child of another user stays that user.
inline std::string RunAsOtherUser(const std::function<std::string()>& ask) {
    return AnswerAsUser(::geteuid() == 0 ? kOtherUserId : ::geteuid(), ask);
}
