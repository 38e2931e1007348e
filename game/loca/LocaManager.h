// The one text lookup of the app: text ids to texts of the chosen language. AppContext
// creates it empty before its first frame; the tables are filled once a language is known
// (the language screen, a language change), or by the first lookup that comes before that
// (a level entered straight from the command line).
#pragma once

#include <string>

#include "game/loca/LocaDefinitions.h"

namespace yandrel {

class LocaManager {
public:
    LocaManager() = default;

    // The text of `locaId`: from StaticLoca, else from DynamicLoca. An id neither holds logs
    // "LocaManager.Get(): Invalid locaId provided <id>" (every time) and gives
    // "Invalid locaId provided <id>", which the view then shows.
    std::string Get(const std::string& locaId);
    // Whether either table holds `locaId`; logs nothing (a dialogue asks for its next page).
    bool Has(const std::string& locaId);
    // (Re)loads both tables for the profile's current language; false (logged, tables kept)
    // when the text table cannot be read.
    bool InitializeLocaDefinitions();

    LocaDefinitions& Definitions() { return _locaDefinitions; }
    const LocaDefinitions& Definitions() const { return _locaDefinitions; }

private:
    LocaDefinitions _locaDefinitions;
    // A lookup before the first load tries the load once, not at every lookup.
    bool _loadTried = false;
};

}  // namespace yandrel
