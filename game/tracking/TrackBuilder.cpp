/*
 * Collects event properties as an ordered list of pairs. Each adder ends in the Add that takes an
 * AnalyticsValue, the one place where duplicate keys are caught, so the order of the chained calls
 * decides which value stays.
 */
#include "game/tracking/TrackBuilder.h"

#include <algorithm>
#include <ctime>

#include "engine/base/Log.h"

namespace yandrel {

TrackBuilder& TrackBuilder::AddVersion(const std::string& version) { return Add("game_version", version); }

TrackBuilder& TrackBuilder::AddCurrentTimestamp() {
    // Wrapped explicitly, because a bare time point would pick the overload that turns it into
    // text.
    return Add("timestamp", engine::AnalyticsValue(std::chrono::system_clock::now()));
}

TrackBuilder& TrackBuilder::Add(const std::string& key, engine::AnalyticsValue value) {
    // A linear search, since the list keeps the order of adding and is not sorted by key.
    const bool known = std::any_of(_trackItems.begin(), _trackItems.end(), [&key](const auto& p) { return p.first == key; });
    if (known) {
        engine::Log::Error("TrackBuilder.Add(): the key \"" + key + "\" is already set; the first value stays");
        return *this;
    }
    _trackItems.emplace_back(key, std::move(value));
    return *this;
}

TrackBuilder& TrackBuilder::Add(const std::string& key, std::chrono::system_clock::time_point time) {
    return Add(key, engine::AnalyticsValue(FormatInvariant(time)));
}

TrackBuilder& TrackBuilder::Add(const TrackProperties* customProperties) {
    if (!customProperties) return *this;
    for (const auto& [key, value] : *customProperties) Add(key, value);
    return *this;
}

TrackBuilder& TrackBuilder::AddTotalSecondsFrom(const TrackTime& startTime) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime.monotonic).count();
    return Add("total_seconds", engine::AnalyticsValue(seconds));
}

// Returns a copy; the builder keeps its items.
TrackProperties TrackBuilder::Build() { return _trackItems; }

std::string TrackBuilder::FormatInvariant(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // Fills the caller's own struct, not a shared static one.
    localtime_r(&seconds, &local);
    // The format takes 19 characters plus the terminator for a four-digit year.
    char text[32];
    // Digits only, whatever the locale: no month or day names are involved.
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

}  // namespace yandrel
