// The attributes a new copy takes over from the old file: where the old file's file system reads none
// or cannot list them, the copy goes without them, the save goes on and why is traced.
#include "platform/save/fileattributes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/save/filereplace.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

// The file system the fake calls play. Each row of a test picks one.
enum class Reading {
    none,          // every name space refused (ENOTSUP), as a FUSE SMB client answers
    listingFails,  // values read, but the listing fails with an I/O error
    noAclOnly,     // no access control lists, user attributes kept
};
Reading reading = Reading::none;
int listings = 0;

ssize_t fakeGet(const char* path, const char* name, void* value, size_t size) {
    if (reading == Reading::none ||
        (reading == Reading::noAclOnly && std::string(name).starts_with("system.posix_acl_"))) {
        errno = ENOTSUP;
        return -1;
    }
    return ::getxattr(path, name, value, size);
}

ssize_t fakeList(const char* path, char* list, size_t size) {
    ++listings;
    if (reading == Reading::listingFails) {
        errno = EIO;
        return -1;
    }
    return ::listxattr(path, list, size);
}

std::string attribute(const std::string& path, const char* name) {
    char value[64];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none: ") + std::strerror(errno) + ")" : std::string(value, n);
}

class ReadAttributes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        old_ = folder_.file("roller.dat");
        std::ofstream(old_) << "earlier bytes";
        if (::setxattr(old_.c_str(), "user.origin", "club", 4, 0) != 0) {
            GTEST_SKIP() << "the temporary folder keeps no user attributes: " << std::strerror(errno);
        }
        before_ = SetAttributeReadCallsForTesting({fakeGet, fakeList});
        listings = 0;
    }
    void TearDown() override { SetAttributeReadCallsForTesting(before_); }

    TempFolder folder_;
    std::string old_;
    AttributeReadCalls before_{};
};

// What the copy fd ends up carrying, whether the listing was asked for at all, and what is traced.
TEST_F(ReadAttributes, WhatCannotBeReadOrListedIsPassedOverAndTraced) {
    struct Case {
        const char* what;
        Reading reading;
        bool listed;         // a listing that fails drops a FUSE SMB client's share for seconds
        const char* origin;  // user.origin on the copy afterwards
        const char* stale;   // user.stale (the copy's own) afterwards
        const char* traced;  // empty: nothing
    };
    const Case cases[] = {
        {"a file system that reads none is not asked for the listing", Reading::none, false,
         "(none: No data available)", "copy's", "its file system reads none (Operation not supported)"},
        {"a listing that fails copies nothing and removes nothing", Reading::listingFails, true,
         "(none: No data available)", "copy's", "none is copied: Input/output error"},
        {"user attributes are copied where access control lists are missing", Reading::noAclOnly, true,
         "club", "(none: No data available)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reading = c.reading;
        listings = 0;
        const std::string copy = folder_.file("copy");
        const int fd = ::open(copy.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::fsetxattr(fd, "user.stale", "copy's", 6, 0), 0);
        TraceCapture trace;
        MatchExtendedAttributes(old_, fd);
        ::close(fd);
        EXPECT_EQ(listings > 0, c.listed);
        EXPECT_EQ(attribute(copy, "user.origin"), c.origin);
        EXPECT_EQ(attribute(copy, "user.stale"), c.stale);
        if (*c.traced == '\0') {
            EXPECT_EQ(trace.text(), "");
        } else {
            EXPECT_NE(trace.text().find(c.traced), std::string::npos) << trace.text();
        }
    }
}

// The save that takes the old file's place goes through whole with its owner and mode where the
// attributes cannot be had, and leaves no temporary behind.
TEST_F(ReadAttributes, ASaveGoesThroughWithoutTheAttributes) {
    ASSERT_EQ(::chmod(old_.c_str(), 0640), 0);
    for (const Reading r : {Reading::none, Reading::listingFails}) {
        SCOPED_TRACE(r == Reading::none ? "reads none" : "listing fails");
        reading = r;
        const std::vector<std::uint8_t> data(300, 'n');
        TraceCapture trace;
        EXPECT_NO_THROW(WriteFileReplacing(old_, data));
        EXPECT_EQ(fileContents(old_), std::string(data.begin(), data.end()));
        struct stat st {};
        ASSERT_EQ(::stat(old_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(folder_.names(), std::vector<std::string>{"roller.dat"});
        EXPECT_NE(trace.text().find("\"" + old_ + "\""), std::string::npos) << trace.text();
    }
}

}  // namespace
