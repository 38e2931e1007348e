// Services: the frame loop's and the shutdown's side of the reporting clients
// (AnalyticsClient, ActivationReporter and their ReportQueue).
#pragma once

namespace engine {

class Reporting {
public:
    // Once per frame: moves the queue on (nothing to do, and no allocation, while it is empty).
    static void Poll();
    // The end of a run: the queue file is written, the clients and settings let go, so the
    // next run in this process starts as a fresh process would.
    static void EndOfRun();
};

}  // namespace engine
