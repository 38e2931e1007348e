/*
 * Reads the analytics settings from the environment at each call, with a built-in fallback for
 * each.
 */
#include "game/core/Constants.h"

#include <cstdlib>

namespace yandrel {
namespace {

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to empty text counts as unset and gets the fallback.
    return value && *value ? value : fallback;
}

}  // namespace

std::string Constants::INFINARIO_TOKEN() { return Setting("YANDREL_ANALYTICS_TOKEN", ""); }

std::string Constants::API_BASE_URL() { return Setting("YANDREL_ANALYTICS_API_URL", "https://api.exponea.com"); }

}  // namespace yandrel
