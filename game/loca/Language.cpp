#include "game/loca/Language.h"

#include "engine/content/Registration.h"

// Authored fields (a flag's language) name the members.
YANDREL_REGISTER_ENUM(yandrel::Language, {"Slovak", 0}, {"Czech", 1}, {"English", 2})
