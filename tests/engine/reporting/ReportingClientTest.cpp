// The analytics client and the activation reporter against a local server: the wire format,
// batching, retries, refusals, the queue file across runs and its bound, and the settings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/reporting/ActivationReporter.h"
#include "engine/reporting/AnalyticsClient.h"
#include "engine/reporting/HttpTransport.h"
#include "engine/reporting/ServiceSettings.h"
#include "tests/support/ReportingFixture.h"

using engine::AnalyticsClient;
using engine::ReportQueue;

namespace {

// Sums the comparison results as 0 or 1, so it counts matching log lines, not occurrences of the
// fragment. The level must be equal: an Error line with the same text adds nothing to a count of
// warnings.
int LinesWith(engine::LogLevel level, const std::string& fragment) {
    int lines = 0;
    for (const auto& line : engine::Log::Lines()) lines += line.level == level && line.text.find(fragment) != std::string::npos;
    return lines;
}

// The helpers work as a pair: TrackNumbered gives each event a running number and AcceptedNumbers
// reads those numbers back from what the server took. One comparison with Range then shows a lost
// event, a repeated one and a wrong order alike.
class ReportingClientTest : public test::ReportingFixture {
protected:
    AnalyticsClient& Started() {
        AnalyticsClient* client = AnalyticsClient::SharedInstance();
        EXPECT_NE(client, nullptr);
        // The address is handed over with a slash at its end, while the tests compare whole
        // request paths, so the client has to join the two without upsetting the path.
        client->Initialise(test::kTestToken, "1.2.3", server.BaseUrl() + "/");
        return *client;
    }
    // Half-open: from 0 to 3 tracks 0, 1 and 2, so consecutive calls such as 0 to 60 and 60 to 70
    // join without a gap or an overlap.
    static void TrackNumbered(AnalyticsClient& client, int from, int to) {
        for (int i = from; i < to; ++i) client.Track("n", {{"i", static_cast<double>(i)}});
    }
    // Every accepted command is read as a numbered event, so this fits tests whose analytics
    // events all come from TrackNumbered. Batches the server refused do not count, even though
    // they were received.
    std::vector<int> AcceptedNumbers() const {
        std::vector<int> numbers;
        for (const auto& c : AcceptedCommands()) numbers.push_back(static_cast<int>(c.Number("/data/properties/i")));
        return numbers;
    }
    // Same half-open bounds as TrackNumbered, so the expected list can be written with the same
    // two numbers that were tracked.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    }
    // The end of a run and the start of the next one in the same data folder.
    AnalyticsClient& Restarted() {
        // The old run must end before the client is fetched again; otherwise the call would go on
        // with the state in memory and show nothing about what was kept on disk. Tests go on with
        // the returned reference, not the earlier one.
        engine::Reporting::EndOfRun();
        return Started();
    }
};

TEST_F(ReportingClientTest, AnEventGoesAsOneCommandWithItsPropertiesInOrderAndTheTimesAsUnixSeconds) {
    AnalyticsClient& client = Started();
    // 1767225600250 ms is 1767225600.25 s. A quarter has an exact binary form, so the comparison
    // below is not blurred by rounding, and a client that cut the time to whole seconds would fail
    // it.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1767225600250));
    // The properties are deliberately not in alphabetical order: an object that sorts its keys
    // would put decision_name first and fail the key check below.
    client.Track("decision_accepted", {{"game_version", std::string("1.2.3")},
                                       {"timestamp", when},
                                       {"screen_name", std::monostate{}},
                                       {"decision_name", std::string("dec_000")},
                                       {"total_seconds", 2.5}});
    ASSERT_TRUE(PollUntil(QueueEmpty));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, BatchPath());
    EXPECT_EQ(requests[0].contentType, "application/json");
    const yandrel::test::JsonProbe body(requests[0].body);
    ASSERT_EQ(body.Size("/commands"), 1u);
    const yandrel::test::JsonProbe command = body.At("/commands/0");
    EXPECT_EQ(command.Text("/name"), "customers/events");
    EXPECT_EQ(command.Text("/data/customer_ids/cookie"), client.CookieId());
    EXPECT_EQ(command.Text("/data/event_type"), "decision_accepted");
    // This is the command's own time, separate from the property of the same name. Its value is
    // not known to the test, so only its form is checked; the property carries the exact value.
    EXPECT_TRUE(command.IsDecimal("/data/timestamp"));
    EXPECT_EQ(command.Keys("/data/properties"),
              (std::vector<std::string>{"game_version", "timestamp", "screen_name", "decision_name", "total_seconds"}));
    EXPECT_DOUBLE_EQ(command.Number("/data/properties/timestamp"), 1767225600.25);
    // An empty value must be sent as a key with null. Both halves are needed, as a key that was
    // left out is a different result from one that holds null.
    EXPECT_TRUE(command.Has("/data/properties/screen_name") && command.IsNull("/data/properties/screen_name"));
    EXPECT_DOUBLE_EQ(command.Number("/data/properties/total_seconds"), 2.5);
}

TEST_F(ReportingClientTest, TheCookieIdIsMadeOnceAndKeptInTheDataFolder) {
    // Shows that the file comes from starting the client and was not already there, which would
    // make the later check for it worthless.
    EXPECT_FALSE(FileExists(AnalyticsClient::ID_FILE_NAME));
    const std::string first = Started().CookieId();
    EXPECT_TRUE(engine::ServiceSettings::IsUuidText(first));
    EXPECT_TRUE(FileExists(AnalyticsClient::ID_FILE_NAME));
    // The run in between has ended, so an equal id can only have come back from the data folder.
    EXPECT_EQ(Restarted().CookieId(), first);
}

TEST_F(ReportingClientTest, BatchesCarryAtMostFiftyCommandsInTheOrderTracked) {
    AnalyticsClient& client = Started();
    // All 120 events are queued before the first poll, so they split into full batches: 50, 50 and
    // 20, hence three requests. The 3 below has to change if the batch limit does.
    TrackNumbered(client, 0, 120);
    ASSERT_TRUE(PollUntil(QueueEmpty));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) EXPECT_LE(yandrel::test::JsonProbe(r.body).Size("/commands"), ReportQueue::MAX_BATCH);
    EXPECT_EQ(AcceptedNumbers(), Range(0, 120));
}

// Down (refused connections) and 500 answers: everything arrives once the server is back,
// nothing twice, and what the server took before never goes out again, also after a quit.
TEST_F(ReportingClientTest, EventsMadeWhileTheServerFailsArriveOnceWhenItIsBack) {
    AnalyticsClient& client = Started();
    TrackNumbered(client, 0, 60);  // 50 are taken, then the server starts failing
    // 60 events less one accepted batch of 50 leaves 10. Waiting for exactly that size switches
    // the server to failing after the first batch was taken and while the rest still waits.
    ASSERT_TRUE(PollUntil([&] { return ReportQueue::Instance().Size() == 10; }));
    server.AnswerWith(500);
    TrackNumbered(client, 60, 70);
    // The first request is the accepted batch of 50, so a third one means that the waiting events
    // have been tried at least twice.
    ASSERT_TRUE(PollUntil([&] { return server.Requests().size() >= 3; }));  // retried after the 500
    server.Stop();
    TrackNumbered(client, 70, 80);
    // A fixed number of polls, because the queue cannot empty while the server is down and waiting
    // for that would only time out.
    for (int i = 0; i < 50; ++i) engine::Reporting::Poll();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "will be sent again"));

    // A quit while the server is away: the queue file keeps what waits.
    AnalyticsClient& next = Restarted();
    // Set before the server starts again, so that no request from the new run can still meet the
    // 500.
    server.AnswerWith(200);
    server.Start();
    TrackNumbered(next, 80, 85);
    ASSERT_TRUE(PollUntil(QueueEmpty));
    // The range must match from end to end: the first 50 appear once although the run was
    // restarted, and the events made under the 500, during the outage and after the restart follow
    // in order.
    EXPECT_EQ(AcceptedNumbers(), Range(0, 85));
}

TEST_F(ReportingClientTest, ARefusedBatchIsDroppedWithOneLineAndTheQueueGoesOn) {
    AnalyticsClient& client = Started();
    server.AnswerWith(400);
    TrackNumbered(client, 0, 3);
    // With a 400 the queue empties although nothing was accepted. This is where a refusal differs
    // from a 500, after which the events stay queued.
    ASSERT_TRUE(PollUntil(QueueEmpty));
    server.AnswerWith(200);
    TrackNumbered(client, 3, 4);
    ASSERT_TRUE(PollUntil(QueueEmpty));
    // One request for the refused batch and one for event 3. A retry of the refused batch would
    // make it three.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(AcceptedNumbers(), std::vector<int>{3});
    int lines = 0;
    for (const auto& line : engine::Log::Lines()) lines += line.text.find("refused 3 reports (HTTP 400)") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(ReportingClientTest, ALongOfflineTimeKeepsTheNewestAndCountsTheDroppedInOneLine) {
    // Stopped before the client starts, so nothing can leave the queue while it is being filled
    // beyond its bound.
    server.Stop();
    AnalyticsClient& client = Started();
    const int total = static_cast<int>(ReportQueue::MAX_ENTRIES) + 7;
    TrackNumbered(client, 0, total);
    EXPECT_EQ(ReportQueue::Instance().Size(), ReportQueue::MAX_ENTRIES);
    engine::Reporting::Poll();
    server.Start();
    ASSERT_TRUE(PollUntil(QueueEmpty));
    // Events 0 to 6 were pushed out by the last seven, so the accepted numbers begin at 7.
    // Dropping the newest instead would end the list early.
    EXPECT_EQ(AcceptedNumbers(), Range(7, total));
    int lines = 0;
    for (const auto& line : engine::Log::Lines()) lines += line.text.find("dropped the 7 oldest reports") != std::string::npos;
    // The seven losses must be summed in one line; a line for each lost event would not contain
    // this text.
    EXPECT_EQ(lines, 1);
}

// A queue file that cannot be read as one, from a torn write to a hostile nesting (which once
// ran the start off the stack): one error line, the file kept aside, tracking goes on.
TEST_F(ReportingClientTest, ADamagedQueueFileIsMovedAsideWithOneLineAndTrackingGoesOn) {
    // The brackets balance, so the text is well-formed JSON and only its depth can make the reader
    // turn it down, unlike the torn case.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"torn", "{\"entries\": [tr"},
        {"nested 100 000 deep", R"({"entries":[{"kind":"event","command":{"name":"customers/events","data":)" + deep + "}}]}"},
        {"not a queue", "[1, 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: ending the run comes first, as it may still write a queue file, then
        // the folder is emptied, and the damaged file is placed before the client starts and reads
        // it.
        engine::Reporting::EndOfRun();
        engine::Log::ClearRecord();
        server.Clear();
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(e.path());
        { std::ofstream(dataDir / ReportQueue::FILE_NAME) << c.text; }
        AnalyticsClient& client = Started();
        int lines = 0;
        for (const auto& line : engine::Log::Lines()) lines += line.text.find("ReportQueue") != std::string::npos;
        // Counts lines of any level that name the queue, so an extra warning or a second error
        // about the same file fails here too.
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "cannot be used"));
        TrackNumbered(client, 0, 1);
        ASSERT_TRUE(PollUntil(QueueEmpty));
        EXPECT_EQ(AcceptedNumbers(), std::vector<int>{0});
        bool keptAside = false;
        // A match at position 0 makes this a test for the start of the name; whatever follows
        // ".corrupt-" is left open.
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            keptAside |= e.path().filename().string().rfind(std::string(ReportQueue::FILE_NAME) + ".corrupt-", 0) == 0;
        EXPECT_TRUE(keptAside);
    }
}

// What waited in the queue file goes out in the next run with its properties in the order
// they were made, as from memory.
TEST_F(ReportingClientTest, AQueuedEventKeepsItsPropertyOrderAcrossARestart) {
    server.Stop();
    Started().Track("decision_rejected", {{"game_version", std::string("1.2.3")},
                                          {"timestamp", std::chrono::system_clock::now()},
                                          {"screen_name", std::string("Lvl_001A")},
                                          {"decision_name", std::string("dec_000")},
                                          {"rejection_type", std::string("NO")}});
    // Lets delivery fail a few times with the server down, so the event is still waiting when the
    // run ends and has to travel through the file.
    for (int i = 0; i < 5; ++i) engine::Reporting::Poll();
    engine::Reporting::EndOfRun();
    server.Start();
    Started();
    ASSERT_TRUE(PollUntil(QueueEmpty));
    const auto commands = AcceptedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Keys("/data/properties"),
              (std::vector<std::string>{"game_version", "timestamp", "screen_name", "decision_name", "rejection_type"}));
    // The order of the outer keys must survive the file as well, not just that of the properties.
    EXPECT_EQ(commands[0].Keys("/data"), (std::vector<std::string>{"customer_ids", "event_type", "timestamp", "properties"}));
}

// The two services are independent: either failing (500 for ever) leaves the other's reports
// flowing.
TEST_F(ReportingClientTest, AFailingServiceDoesNotHoldTheOtherBack) {
    struct Case {
        const char* failing;
        bool analyticsArrive;
    } cases[] = {{"/4242/activities", true}, {"/track/", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        engine::Reporting::EndOfRun();
        engine::Log::ClearRecord();
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(e.path());
        server.Clear();
        // The general answer for all paths comes first, and the failing path of this case is then
        // set over it.
        server.AnswerPathWith("/", 200);
        server.AnswerPathWith(c.failing, 500);
        ConfigureActivation();
        engine::ActivationReporter::Initialise({});
        engine::ActivationReporter::ActivateApp();
        AnalyticsClient& client = Started();
        TrackNumbered(client, 0, 3);
        const auto activated = [this] {
            for (const auto& r : server.Requests())
                if (r.path == "/4242/activities" && r.answered == 200) return true;
            return false;
        };
        // The other service's reports arrive while the failing one is refused: its spell of
        // failures has begun (one warning) and goes on.
        const auto refused = [&] {
            for (const auto& r : server.Requests())
                if (r.path.starts_with(c.failing) && r.answered == 500) return true;
            return false;
        };
        if (c.analyticsArrive) {
            // Both conditions are needed. If the working service finished before the failing one
            // had been tried at all, the check that nothing of the other was accepted would prove
            // nothing.
            ASSERT_TRUE(PollUntil([&] { return AcceptedNumbers() == Range(0, 3) && refused(); }));
            EXPECT_FALSE(activated());
        } else {
            ASSERT_TRUE(PollUntil([&] { return activated() && refused(); }));
            EXPECT_TRUE(AcceptedNumbers().empty());
        }
        ASSERT_TRUE(PollUntil([&] { return LinesWith(engine::LogLevel::Warning, "will be sent again") > 0; }));
        // The wait above stops at the first warning; this check makes sure that further failed
        // attempts in the same spell add none. The log was cleared for this case, so the count
        // starts from zero.
        EXPECT_EQ(LinesWith(engine::LogLevel::Warning, "will be sent again"), 1);
    }
}

// At quit a batch under way gets a short grace for its answer: taken, it is not sent again.
// A service slower than the grace gets it again from the next run, as the delivery promises
// (at least once).
TEST_F(ReportingClientTest, ABatchUnderWayAtQuitIsSentAgainOnlyWhenItsAnswerMissesTheGrace) {
    struct Case {
        int answerAfterMs;
        std::vector<int> accepted;
    } cases[] = {{300, {0, 1}}, {1500, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerAfterMs);
        engine::Reporting::EndOfRun();
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(e.path());
        server.Clear();
        server.DelayAnswers(c.answerAfterMs);
        TrackNumbered(Started(), 0, 1);
        // The server lists a request as soon as it has it, while the answer is still held back.
        // The run therefore ends with the batch sent and its result unknown to the client.
        ASSERT_TRUE(PollUntil([&] { return server.Requests().size() == 1; }));
        engine::Reporting::EndOfRun();
        // Removed before the next run, so that only the batch under way at quit meets the delay.
        server.DelayAnswers(0);
        TrackNumbered(Started(), 1, 2);
        ASSERT_TRUE(PollUntil(QueueEmpty));
        // With 300 ms the answer arrives within the grace and event 0 is not repeated. With 1500
        // ms the server took event 0 but the client left without knowing, so the next run sends it
        // again: 0, 0, 1.
        EXPECT_EQ(AcceptedNumbers(), c.accepted);
    }
}

// Withdrawn consent: nothing more of the analytics leaves the game (not what waited, not a
// session end), their files go, and the activation goes on with this run's own id.
TEST_F(ReportingClientTest, WithdrawingTheConsentStopsTheAnalyticsAtOnceAndDeletesTheirFiles) {
    ConfigureActivation();
    engine::ActivationReporter::Initialise({});
    // Keeps the session start, the five events and the first activation waiting, so the withdrawal
    // has something to sort out: the analytics must go and the activation must stay.
    server.Stop();
    AnalyticsClient& client = Started();
    client.StartSession();
    TrackNumbered(client, 0, 5);
    engine::ActivationReporter::ActivateApp();
    // Copied now because the client's id is empty after the withdrawal, and the request bodies are
    // searched for it at the end.
    const std::string cookie = client.CookieId();
    for (int i = 0; i < 5; ++i) engine::Reporting::Poll();
    // Both files must exist at this point, or finding them gone after the withdrawal would say
    // nothing about their deletion.
    ASSERT_TRUE(FileExists(ReportQueue::FILE_NAME));
    ASSERT_TRUE(FileExists(AnalyticsClient::ID_FILE_NAME));

    engine::Reporting::WithdrawConsent();
    EXPECT_FALSE(FileExists(ReportQueue::FILE_NAME));
    EXPECT_FALSE(FileExists(AnalyticsClient::ID_FILE_NAME));
    EXPECT_TRUE(client.CookieId().empty());
    // Uses the client after the withdrawal on purpose: neither a new event nor the end of the open
    // session may bring the queue or a file back.
    client.Track("n", {{"i", 9.0}});
    client.EndSession();
    engine::ActivationReporter::ActivateApp();
    server.Start();
    ASSERT_TRUE(PollUntil(QueueEmpty));
    // Ends the run before the requests are examined, so that anything sent at quit, such as a
    // session end, is covered too.
    engine::Reporting::EndOfRun();

    int activations = 0;
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.path.find("/track/"), std::string::npos) << r.path;
        // The first activation was queued while the analytics id was in use, so it must not carry
        // that id any more when it finally goes out.
        EXPECT_EQ(r.body.find(cookie), std::string::npos) << r.body;
        activations += r.path == "/4242/activities";
    }
    // One activation waited from before the withdrawal and one was made after it; both must
    // arrive.
    EXPECT_EQ(activations, 2);
    EXPECT_FALSE(FileExists(ReportQueue::FILE_NAME));
    EXPECT_FALSE(FileExists(AnalyticsClient::ID_FILE_NAME));
}

TEST_F(ReportingClientTest, WithoutTokenOrAddressThereIsNoClient) {
    struct Case {
        const char* token;
        const char* url;
    } cases[] = {
        {"", "http://127.0.0.1:9"},
        {test::kTestToken, ""},
        {"not-a-uuid", "http://127.0.0.1:9"},
        {test::kTestToken, "http://analytics.example"},  // plain http off this machine
        {test::kTestToken, "ftp://127.0.0.1"},
    };
    for (const Case& c : cases) {
        ::setenv("YANDREL_ANALYTICS_TOKEN", c.token, 1);
        ::setenv("YANDREL_ANALYTICS_URL", c.url, 1);
        // The settings are taken up anew in a new run, so the changed environment counts only
        // after this call.
        engine::Reporting::EndOfRun();
        EXPECT_EQ(AnalyticsClient::SharedInstance(), nullptr) << c.token << " " << c.url;
    }
    // A refused token may be reported, but its text must not appear in the log.
    for (const auto& line : engine::Log::Lines()) EXPECT_EQ(line.text.find("not-a-uuid"), std::string::npos) << line.text;
}

TEST_F(ReportingClientTest, TheSettingsFileServesWhenTheEnvironmentIsSilent) {
    ::unsetenv("YANDREL_ANALYTICS_TOKEN");
    ::unsetenv("YANDREL_ANALYTICS_URL");
    engine::Reporting::EndOfRun();
    // The starting point: with neither environment nor file there is no client, so the one found
    // further down owes its existence to the file.
    EXPECT_EQ(AnalyticsClient::SharedInstance(), nullptr);
    {
        // The block closes the stream, which puts the whole text on disk before the settings are
        // read.
        std::ofstream(dataDir / engine::ServiceSettings::FILE_NAME)
            << R"({"analytics": {"token": ")" << test::kTestToken << R"(", "url": ")" << server.BaseUrl() << R"("}})";
    }
    engine::Reporting::EndOfRun();
    EXPECT_NE(AnalyticsClient::SharedInstance(), nullptr);
    EXPECT_EQ(engine::ServiceSettings::Current().analyticsUrl, server.BaseUrl());

    // Nested beyond the content parser's depth: reporting stays off, with one line.
    { std::ofstream(dataDir / engine::ServiceSettings::FILE_NAME) << std::string(30000, '[') << std::string(30000, ']'); }
    engine::Reporting::EndOfRun();
    // Cleared just before the call that reads the file, so the single error counted below stems
    // from that call.
    engine::Log::ClearRecord();
    EXPECT_EQ(AnalyticsClient::SharedInstance(), nullptr);
    EXPECT_EQ(LinesWith(engine::LogLevel::Error, "reporting stays off"), 1);
}

TEST_F(ReportingClientTest, AddressesTheClientsMayUse) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://api.analytics.example", true},
        {"https://api.analytics.example:8443/base", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.3.4.5", true},
        {"http://localhost:1234/x", true},
        {"http://[::1]:80", true},
        {"http://api.analytics.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://127.0.0.1@evil.example", false},
        {"http://1270.0.0.1", false},
        {"https://", false},
        {"https://a b.example", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(engine::HttpTransport::IsAllowedAddress(c.url, why), c.allowed) << c.url;
        // The reason is filled in exactly when the address is refused; an allowed one must leave
        // it empty.
        EXPECT_EQ(why.empty(), c.allowed) << c.url;
    }
}

TEST_F(ReportingClientTest, ActivationGoesAsAFormWithoutConsentAndNothingOfTheAnalyticsIsWritten) {
    ConfigureActivation();
    int done = 0;
    engine::ActivationReporter::Initialise([&] { ++done; });
    // Checked before any poll: the callback has to run within Initialise itself and does not wait
    // for the network.
    EXPECT_EQ(done, 1);
    engine::ActivationReporter::ActivateApp();
    ASSERT_TRUE(PollUntil(QueueEmpty));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/4242/activities");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    const std::string& body = requests[0].body;
    // Each field is searched for by itself, so their order in the form is free. The encoded
    // custom_events value reads [{"_eventName":"fb_mobile_activate_app"}]; anon_id is checked for
    // presence only, as its value is not known here.
    for (const char* field : {"event=CUSTOM_APP_EVENTS",
                              "custom_events=%5B%7B%22_eventName%22%3A%22fb_mobile_activate_app%22%7D%5D",
                              "advertiser_tracking_enabled=0", "application_tracking_enabled=0", "anon_id=",
                              "access_token=app-access-7f3k2m9q"})
        EXPECT_NE(body.find(field), std::string::npos) << field << " in " << body;
    EXPECT_FALSE(FileExists(ReportQueue::FILE_NAME));
    EXPECT_FALSE(FileExists(AnalyticsClient::ID_FILE_NAME));

    // After the consent the anonymous id is the analytics cookie id.
    const std::string cookie = Started().CookieId();
    // Forgets the first activation, so the single request expected below is the one made after the
    // consent.
    server.Clear();
    engine::ActivationReporter::ActivateApp();
    ASSERT_TRUE(PollUntil(QueueEmpty));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].body.find("anon_id=" + cookie), std::string::npos);
}

TEST_F(ReportingClientTest, UnconfiguredActivationLogsOnceSendsNothingAndStillCompletes) {
    int done = 0;
    // Three rounds separate what happens each time from what happens once: the callback runs for
    // every Initialise, while the log line appears a single time.
    for (int i = 0; i < 3; ++i) {
        engine::ActivationReporter::Initialise([&] { ++done; });
        engine::ActivationReporter::ActivateApp();
    }
    // There is no event to wait for when nothing should be sent, so a fixed number of polls gives
    // a stray request the chance to show up.
    for (int i = 0; i < 20; ++i) engine::Reporting::Poll();
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(server.Requests().empty());
    int lines = 0;
    for (const auto& line : engine::Log::Lines()) lines += line.text.find("app activation is not reported") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
