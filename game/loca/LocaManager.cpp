/*
 * Answers text lookups from two tables, static before dynamic, loading them on the first lookup if
 * nothing has tried yet.
 */
#include "game/loca/LocaManager.h"

#include "engine/base/Log.h"

namespace yandrel {

std::string LocaManager::Get(const std::string& locaId) {
    // The table check also covers a load made through Definitions(), which leaves _loadTried
    // false.
    if (!_loadTried && !_locaDefinitions.StaticLoca()) InitializeLocaDefinitions();
    for (const LocaTable* table : {_locaDefinitions.StaticLoca(), _locaDefinitions.DynamicLoca()}) {
        if (!table) continue;
        if (const auto found = table->find(locaId); found != table->end()) return found->second;
    }
    engine::Log::Error("LocaManager.Get(): Invalid locaId provided " + locaId);
    return "Invalid locaId provided " + locaId;
}

bool LocaManager::Has(const std::string& locaId) {
    if (!_loadTried && !_locaDefinitions.StaticLoca()) InitializeLocaDefinitions();
    for (const LocaTable* table : {_locaDefinitions.StaticLoca(), _locaDefinitions.DynamicLoca()}) {
        if (table && table->count(locaId)) return true;
    }
    return false;
}

bool LocaManager::InitializeLocaDefinitions() {
    // Set before loading, so a failed load is not repeated by lookups; calling this method again
    // still reloads.
    _loadTried = true;
    return _locaDefinitions.InitializeLocaDefinitions();
}

}  // namespace yandrel
