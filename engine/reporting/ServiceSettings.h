// Services: the settings of the game's two reporting clients. They are never built into the
// game: each comes from the environment or, when the variable is unset, from the settings
// file "analytics-settings.json" in the persistent data folder (in the browser also from
// the file of that name served beside the page, which the page puts at PAGE_SETTINGS_PATH
// before the game starts). See docs/ANALYTICS.md for the file's form.
//
//   YANDREL_ANALYTICS_TOKEN      analytics.token             project token (36-character UUID)
//   YANDREL_ANALYTICS_URL        analytics.url               API base URL
//   YANDREL_ACTIVATION_APP_ID    activation.app_id           app id
//   YANDREL_ACTIVATION_APP_TOKEN activation.app_access_token app access token
//   YANDREL_ACTIVATION_URL       activation.url              app-events API base URL
//
// A value that is not usable (a token of the wrong form, an address that is neither https
// nor http to this machine) is logged once without the secret and leaves that client
// unconfigured. The token and the access token are never logged.
#pragma once

#include <string>

namespace engine {

struct ServiceSettings {
    static constexpr const char* FILE_NAME = "analytics-settings.json";
    static constexpr const char* PAGE_SETTINGS_PATH = "/page/analytics-settings.json";

    std::string analyticsToken;
    std::string analyticsUrl;  // without a trailing "/"
    std::string activationAppId;
    std::string activationAccessToken;
    std::string activationUrl;  // without a trailing "/"

    bool AnalyticsConfigured() const { return !analyticsToken.empty() && !analyticsUrl.empty(); }
    bool ActivationConfigured() const {
        return !activationAppId.empty() && !activationAccessToken.empty() && !activationUrl.empty();
    }

    // The settings of this run, read on first use (and logged about once); Reset() makes the
    // next call read them again (the end of a run, tests).
    static const ServiceSettings& Current();
    static void Reset();
    // Until the next Reset(), this run reports to nobody, whatever the environment and the
    // settings file say (an author's run that reloads content as it changes).
    static void UseNone();

    // A project token in its 36-character text form: 8-4-4-4-12 hexadecimal digits.
    static bool IsUuidText(const std::string& text);
};

}  // namespace engine
