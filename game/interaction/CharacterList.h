// The cast (data asset at resource path "Characters"): each character a dialogue page can name
// as its speaker, with the text id of the name the window shows and the path of its portrait.
// The portrait is a path, not a loaded picture, so that a window loads only its own speakers'.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

struct CharacterList {
    struct Character {
        std::string Id;          // what dialogue points and speaker lists name ("zora")
        std::string NameLocaId;  // the text id of the shown name ("loc_character_zora")
        std::string Portrait;    // a picture's content path ("art/portraits/Zora")
    };

    std::vector<Character> Characters;

    // The character of `id`; null when the list has none.
    const Character* Find(const std::string& id) const;
};

}  // namespace yandrel
