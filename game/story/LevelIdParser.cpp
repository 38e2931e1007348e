#include "game/story/LevelIdParser.h"

namespace yandrel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string LevelIdParser::Parse(std::string_view name) {
    // Matches ^[Ll]vl_[0-9]{3}[A-Z]{0,1} by hand: small, exact, and no regex engine at start-up.
    if (name.size() < 7) return {};
    if (name[0] != 'L' && name[0] != 'l') return {};
    if (name.substr(1, 3) != "vl_") return {};
    if (!IsDigit(name[4]) || !IsDigit(name[5]) || !IsDigit(name[6])) return {};
    const size_t length = name.size() > 7 && IsCapital(name[7]) ? 8 : 7;
    return std::string(name.substr(0, length));
}

}  // namespace yandrel
