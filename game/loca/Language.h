// The languages of the game's texts, and the default one a fresh profile carries.
#pragma once

#include <cstdint>

namespace yandrel {

// Stored as its number in the player profile, so the values must never change.
enum class Language : int32_t {
    Slovak = 0,
    Czech = 1,
    English = 2,
};

}  // namespace yandrel
