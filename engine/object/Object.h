// Base of everything a handle can point at (scene objects and components): owns the
// object's slot in the handle table for exactly as long as the object exists.
#pragma once

#include "engine/object/Handle.h"

namespace engine {

class Object {
public:
    Object() : id_(ObjectTable::Register(this)) {}
    virtual ~Object() { ObjectTable::Unregister(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

template <class T>
Handle<T>::Handle(T* object) : id_(object ? static_cast<const Object*>(object)->handleId() : HandleId{}) {}

}  // namespace engine
