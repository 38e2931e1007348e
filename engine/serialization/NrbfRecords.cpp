/*
 * Resolves names and ids to entries of the object graph through non-owning pointers, with nullptr
 * as the answer for a miss.
 */
#include "engine/serialization/NrbfRecords.h"

#include <utility>

namespace engine {

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (kind != Kind::Class || !classInfo) return nullptr;
    const auto& names = classInfo->memberNames;
    // Bounding by both sizes keeps a name without a stored value from indexing past members.
    for (size_t i = 0; i < names.size() && i < members.size(); ++i) {
        if (names[i] == name) return &members[i];
    }
    return nullptr;
}

NrbfDocument::NrbfDocument(int32_t rootId, std::unordered_map<int32_t, std::string> libraries,
                           std::vector<std::unique_ptr<NrbfObject>> objects)
    : rootId_(rootId), libraries_(std::move(libraries)), objects_(std::move(objects)) {
    // Reads objects_, since the parameter has been moved from by now.
    for (const auto& object : objects_) byId_.emplace(object->id, object.get());
}

const NrbfObject* NrbfDocument::Find(int32_t id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

}  // namespace engine
