/*
 * Checks how TrackBuilder assembles the property list of a report: local times become text, keys
 * stay in the order in which they were added, and a duration is measured by a clock that the wall
 * clock cannot disturb. The time formatting depends on the process's time zone, so its test pins
 * one for its own length and puts the old one back.
 */
#include "game/tracking/TrackBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/base/Log.h"

using namespace yandrel;

namespace {

std::vector<std::string> Keys(const TrackProperties& p) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : p) keys.push_back(key);
    return keys;
}

// Local time in a zone with summer time, whatever the machine's zone.
class CentralEuropeanTime {
public:
    // In a POSIX zone string the sign is reversed, so CET-1 is one hour ahead of UTC. The C
    // library takes up a changed TZ only with tzset().
    CentralEuropeanTime() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    // The environment belongs to the whole process, so tests that run later need the machine's
    // zone back.
    ~CentralEuropeanTime() {
        if (saved_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", saved_.c_str(), 1);
        ::tzset();
    }

private:
    std::string saved_;
};

std::chrono::system_clock::time_point Utc(long long unixSeconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
}

TEST(TrackBuilderTest, DateTimesAsTextAreMonthDayYearOnA24HourLocalClock) {
    CentralEuropeanTime zone;
    struct Case {
        long long utc;
        const char* text;
    } cases[] = {
        {1772719629, "03/05/2026 15:07:09"},  // 2026-03-05 14:07:09 UTC, winter time
        {1783522800, "07/08/2026 17:00:00"},  // 2026-07-08 15:00:00 UTC, summer time
        {1767225599, "01/01/2026 00:59:59"},  // the last second of 2025 in UTC
    };
    // Add() stores a time as the same text that FormatInvariant() gives. For the summer case,
    // 15:00 UTC plus two hours is 17:00.
    for (const Case& c : cases) {
        EXPECT_EQ(TrackBuilder::FormatInvariant(Utc(c.utc)), c.text);
        const TrackProperties p = TrackBuilder().Add("begin_time", Utc(c.utc)).Build();
        EXPECT_EQ(std::get<std::string>(p[0].second), c.text);
    }
}

TEST(TrackBuilderTest, PropertiesKeepTheirOrderAndAKeyIsSetOnce) {
    const TrackProperties custom = {{"decision_name", std::string("dec_002")}, {"rejection_type", std::string("NO")}};
    const TrackTime start = TrackTime::Now();
    const TrackProperties p = TrackBuilder()
                                  .AddVersion("1.0.0")
                                  .AddCurrentTimestamp()
                                  .Add("screen_name", std::monostate{})
                                  .Add(&custom)
                                  .Add(static_cast<const TrackProperties*>(nullptr))
                                  .AddTotalSecondsFrom(start)
                                  .Add("screen_name", std::string("Lvl_002A"))
                                  .Build();
    // The null list adds nothing, and the second "screen_name" is refused with an error: the empty
    // first value keeps its place at index 2.
    EXPECT_EQ(Keys(p), (std::vector<std::string>{"game_version", "timestamp", "screen_name", "decision_name",
                                                 "rejection_type", "total_seconds"}));
    EXPECT_TRUE(std::holds_alternative<std::chrono::system_clock::time_point>(p[1].second));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(p[2].second));
    EXPECT_GE(std::get<double>(p[5].second), 0.0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "TrackBuilder.Add(): the key \"screen_name\" is already set"));
}

}  // namespace

namespace {

// The wall clock put back by an hour (the end of summer time) while a screen was played: the
// duration stays what the player spent, neither an hour off nor negative.
TEST(TrackBuilderTest, TotalSecondsFollowTheMonotonicClockNotTheWallClock) {
    TrackTime start = TrackTime::Now();
    start.local += std::chrono::hours(1);
    const double seconds = std::get<double>(TrackBuilder().AddTotalSecondsFrom(start).Build()[0].second);
    // Going by the wall clock, the result would be about -3600 seconds.
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 1800.0);
}

}  // namespace
