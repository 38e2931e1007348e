/*
 * Registers the cast's fields with the content system and finds a character by id.
 */
#include "game/interaction/CharacterList.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_RECORD(yandrel::CharacterList::Character, YFIELD(Id), YFIELD(NameLocaId), YFIELD(Portrait))
YANDREL_REGISTER_DATA_ASSET(yandrel::CharacterList, YFIELD(Characters))

namespace yandrel {

// Compares ids exactly, in list order, so the first of two equal ids wins. The pointer refers into
// Characters and must not outlive the list.
const CharacterList::Character* CharacterList::Find(const std::string& id) const {
    for (const Character& character : Characters) {
        if (character.Id == id) return &character;
    }
    return nullptr;
}

}  // namespace yandrel
