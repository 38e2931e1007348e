// Builds the properties of one analytics event, in the order they are added. Every operation
// returns the builder, so calls chain. A key added twice is a programming fault: it is logged
// and the first value stays.
#pragma once

#include <chrono>
#include <string>

#include "engine/reporting/AnalyticsClient.h"
#include "game/tracking/IBuilder.h"
#include "game/tracking/TrackModel.h"

namespace yandrel {

using TrackProperties = engine::AnalyticsProperties;

class TrackBuilder : public IBuilder<TrackProperties> {
public:
    TrackBuilder() = default;

    // "game_version" = version.
    TrackBuilder& AddVersion(const std::string& version);
    // "timestamp" = now, as a date-time value.
    TrackBuilder& AddCurrentTimestamp();
    // key = value, unchanged (text, number, date-time or absent).
    TrackBuilder& Add(const std::string& key, engine::AnalyticsValue value);
    // key = the time as text "MM/dd/yyyy HH:mm:ss" in local time, 24-hour clock.
    TrackBuilder& Add(const std::string& key, std::chrono::system_clock::time_point time);
    // Every pair of the given properties, in their order; nothing for null.
    TrackBuilder& Add(const TrackProperties* customProperties);
    // "total_seconds" = seconds since start on the monotonic clock, with fractions.
    TrackBuilder& AddTotalSecondsFrom(const TrackTime& startTime);
    TrackProperties Build() override;

    // The fixed text form of a local date and time: "MM/dd/yyyy HH:mm:ss".
    static std::string FormatInvariant(std::chrono::system_clock::time_point time);

private:
    TrackProperties _trackItems;
};

}  // namespace yandrel
