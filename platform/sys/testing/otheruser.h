#pragma once
// Test support: a piece of a test run as a user who is not root. The tests run as root here and in CI,
// and root may write into any folder, so a refusal of the file system is only seen by another user.
// The piece runs in a forked child that gives up root (groups, group and user all become
// kOtherUserId; a test that does not run as root keeps its own user) and hands back a text for the
// parent to check: the child's own assertions would not reach the test.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <exception>
#include <functional>
#include <string>

constexpr unsigned kOtherUserId = 4242;

// What piece returned in the child. A child that cannot give up root, throws or dies fails the test.
inline std::string RunAsOtherUser(const std::function<std::string()>& piece) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string answer;
        int code = 0;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kOtherUserId) != 0 || setuid(kOtherUserId) != 0)) {
            answer = "the child cannot give up root";
            code = 1;
        } else {
            try {
                answer = piece();
            } catch (const std::exception& e) {
                answer = std::string("the child threw: ") + e.what();
                code = 1;
            }
        }
        for (size_t done = 0; done < answer.size();) {
            const ssize_t n = ::write(channel[1], answer.data() + done, answer.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        _exit(code);  // no exit handlers of the test program run twice
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child did not end well: " << answer;
    }
    return answer;
}
