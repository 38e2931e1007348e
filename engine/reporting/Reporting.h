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
    // The player withdrew the analytics consent: the analytics stop at once (nothing more of
    // them is sent, not even a session end), what waits is dropped, and the queue file and the
    // cookie id file are deleted. Activations go on, with this run's own id.
    static void WithdrawConsent();
    // The page is being hidden (the browser): what waits goes out now, with keepalive.
    static void PageHidden();
};

}  // namespace engine
