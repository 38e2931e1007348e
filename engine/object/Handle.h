// Weak handles to engine objects: an index into one object table plus a generation, so a
// handle to something destroyed reads as empty instead of dangling. Zero means "none".
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/base/Assert.h"

namespace engine {

class Object;

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

// The table behind every handle. Slots are recycled; each reuse bumps the generation.
class ObjectTable {
public:
    static HandleId Register(Object* object);
    static void Unregister(HandleId id);
    static Object* Get(HandleId id);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object);  // defined in Object.h, which knows Object's layout
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    // The target, or null once it is gone: the one accessor for "may be dead".
    T* get() const { return static_cast<T*>(ObjectTable::Get(id_)); }
    // Access through the arrow or the star promises a live target; test first (or use get()).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

    template <class U>
    bool operator==(const Handle<U>& other) const { return id_ == other.id(); }

private:
    T* Checked() const {
        T* target = get();
        // A release build skips the rest of the step that asked (see Assert.h).
        YANDREL_ASSERT_OR_THROW(target, "Handle.operator->(): the target is empty or destroyed");
        return target;
    }

    HandleId id_{};
};

}  // namespace engine
