#pragma once
// Test support: runs a piece of a test in a forked child that is not root, so that the permissions of
// files and folders hold for it as they hold for an operator's account (root may write any folder).
// A child of root gives up root for the user and group kOtherUserId with no further groups; a child
// of another user stays that user. The piece answers in text, which comes back to the test: it runs in
// another process, so an assertion inside it would be lost.
#include <grp.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <functional>
#include <string>

inline constexpr unsigned kOtherUserId = 4242;

// What piece returned in the child, followed by a note when the child could not give up root or did
// not end normally.
inline std::string RunAsOtherUser(const std::function<std::string()>& piece) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "(no pipe to a child)";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return "(no child)";
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string answer;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUserId) != 0 || ::setuid(kOtherUserId) != 0)) {
            answer = "(the child could not give up root)";
        } else {
            answer = piece();
        }
        for (size_t done = 0; done < answer.size();) {
            const ssize_t n = ::write(channel[1], answer.data() + done, answer.size() - done);
            if (n <= 0 && errno != EINTR) {
                break;
            }
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
        _exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) {
            answer.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        answer += "(the child did not end normally)";
    }
    return answer;
}
