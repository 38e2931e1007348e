// What the reporting clients' tests share: a fresh data folder, the local server, the
// settings in the environment pointing at it, short pauses between retries, and a way to
// move the queue on until something holds (bounded by a number of rounds, not by time).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/reporting/ReportQueue.h"
#include "engine/reporting/Reporting.h"
#include "tests/support/JsonProbe.h"
#include "tests/support/LocalHttpServer.h"

namespace test {

inline constexpr const char* kTestToken = "0b5d9c3e-7a41-4f2e-9d3c-51a6e0f2b7c8";
inline constexpr const char* kTestAccessToken = "app-access-7f3k2m9q";

class ReportingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("yandrel-reporting-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Reporting::EndOfRun();  // whatever an earlier test left, with its settings
        engine::PersistentDataFolder::SetPath(dataDir.string());
        engine::Log::ClearRecord();
        ::setenv("YANDREL_ANALYTICS_TOKEN", kTestToken, 1);
        ::setenv("YANDREL_ANALYTICS_URL", server.BaseUrl().c_str(), 1);
        savedDelays = engine::ReportQueue::GetRetryDelays();
        engine::ReportQueue::SetRetryDelays({0.005, 0.02});
    }
    void TearDown() override {
        engine::Reporting::EndOfRun();
        engine::ReportQueue::SetRetryDelays(savedDelays);
        for (const char* name : {"YANDREL_ANALYTICS_TOKEN", "YANDREL_ANALYTICS_URL", "YANDREL_ACTIVATION_APP_ID",
                                 "YANDREL_ACTIVATION_APP_TOKEN", "YANDREL_ACTIVATION_URL"})
            ::unsetenv(name);
        engine::PersistentDataFolder::ClearPath();
        std::filesystem::remove_all(dataDir);
    }

    void ConfigureActivation() {
        ::setenv("YANDREL_ACTIVATION_APP_ID", "4242", 1);
        ::setenv("YANDREL_ACTIVATION_APP_TOKEN", kTestAccessToken, 1);
        ::setenv("YANDREL_ACTIVATION_URL", server.BaseUrl().c_str(), 1);
    }

    // Polls the queue (as the frame loop does) until `done` holds; false after many rounds.
    static bool PollUntil(const std::function<bool()>& done, int rounds = 20000) {
        for (int i = 0; i < rounds; ++i) {
            engine::Reporting::Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    static bool QueueEmpty() {
        return !engine::ReportQueue::Exists() ||
               (engine::ReportQueue::Instance().Size() == 0 && engine::ReportQueue::Instance().Sending() == 0);
    }

    std::string BatchPath() const { return std::string("/track/v2/projects/") + kTestToken + "/batch"; }

    // The commands of the batches the server took (answered 2xx), in the order it took them.
    std::vector<yandrel::test::JsonProbe> AcceptedCommands() const {
        std::vector<yandrel::test::JsonProbe> commands;
        for (const ReceivedRequest& r : server.Requests()) {
            if (r.path != BatchPath() || r.answered < 200 || r.answered >= 300) continue;
            const yandrel::test::JsonProbe body(r.body);
            for (size_t i = 0; i < body.Size("/commands"); ++i)
                commands.push_back(body.At("/commands/" + std::to_string(i)));
        }
        return commands;
    }
    std::vector<std::string> AcceptedEventTypes() const {
        std::vector<std::string> types;
        for (const auto& c : AcceptedCommands()) types.push_back(c.Text("/data/event_type"));
        return types;
    }
    bool FileExists(const char* name) const { return std::filesystem::exists(dataDir / name); }

    std::filesystem::path dataDir;
    LocalHttpServer server;
    engine::ReportQueue::RetryDelays savedDelays;
};

}  // namespace test
