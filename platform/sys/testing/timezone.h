#pragma once
// Test support: a time zone of the test's own choosing while the object lives; the zone that was set
// before (or none) comes back at the end. A test of local time runs in zones that are not UTC, so that
// taking UTC for local time, or local time for UTC, fails on any machine.
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

// Five hours east of UTC the whole year.
inline constexpr const char* kZoneFiveHoursEast = "XYZ-5";
// Three hours west of UTC, two in summer (from the second Sunday of March to the first of November).
inline constexpr const char* kZoneWithSummerTime = "ABC+3DEF,M3.2.0,M11.1.0";

class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* before = ::getenv("TZ")) {
            before_ = before;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (before_) {
            ::setenv("TZ", before_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> before_;
};
