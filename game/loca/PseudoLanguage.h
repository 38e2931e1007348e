// The pseudo-language of --pseudo-loc: every English text with its letters accented and made
// 40 % longer, so that a screen shows where a translation would overflow before one exists.
// Placeholders ("{name}", "%s") and a dialogue's "Name: " keep their shape.
#pragma once

#include <string>

namespace yandrel {

class PseudoLanguage {
public:
    // How much longer a pseudo text is than its English, in characters.
    static constexpr float GROWTH = 0.4f;
    static std::string Of(const std::string& english);
};

}  // namespace yandrel
