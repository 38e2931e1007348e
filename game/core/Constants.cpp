/*
 * Both getters read the current service settings at each call and return a copy.
 */
#include "game/core/Constants.h"

#include "engine/reporting/ServiceSettings.h"

namespace yandrel {

std::string Constants::INFINARIO_TOKEN() { return engine::ServiceSettings::Current().analyticsToken; }

std::string Constants::API_BASE_URL() { return engine::ServiceSettings::Current().analyticsUrl; }

}  // namespace yandrel
