/*
 * Holds the one text style shared by the whole program, with a counter that goes up even when Set
 * gets an equal style.
 */
#include "engine/ui/TextStyle.h"

#include "engine/ui/Font.h"

namespace engine {
namespace {

struct State {
    TextStyle style;
    uint32_t generation = 0;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

const TextStyle& TextStyle::Current() {
    return S().style;
}

void TextStyle::Set(TextStyle style) {
    S().style = std::move(style);
    ++S().generation;
}

uint32_t TextStyle::Generation() {
    return S().generation;
}

}  // namespace engine
