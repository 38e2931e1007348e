/*
 * Maps pairs of index and generation to live objects through one process-wide table. Unregister
 * advances a slot's generation before the slot can be reused, so ids handed out earlier stop
 * matching in Get.
 */
#include "engine/object/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used: index 0 means none
    std::vector<uint32_t> free;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

HandleId ObjectTable::Register(Object* object) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    return HandleId{index, t.slots[index].generation};
}

void ObjectTable::Unregister(HandleId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    // A second call with the same id stops here, so it cannot put the slot on the free list twice.
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    // After wrapping round, 0 is skipped because it belongs to the empty id.
    if (slot.generation == 0) slot.generation = 1;
    t.free.push_back(id.index);
}

Object* ObjectTable::Get(HandleId id) {
    const Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
