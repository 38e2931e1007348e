/*
 * Connects a component to its owner's world: SetEnabled turns a flag change into lifecycle calls
 * there, and the naming functions give messages something readable.
 */
#include "engine/object/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Assert.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const {
    World* w = owner_ ? owner_->world() : nullptr;
    YANDREL_ASSERT_OR_THROW(w, "Component.world(): " + Describe() + " is not in a world");
    return *w;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* w = owner_ ? owner_->world() : nullptr;
    if (!w) return;
    if (enabled) {
        // Before creation, or on an inactive object, only the flag changes.
        if (created_ && owner_->activeInHierarchy()) w->CreateAndEnable(*this);
    } else {
        w->DisableComponent(*this);
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drops the namespace: engine::NavMeshAgent becomes NavMeshAgent.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// world() calls this for its failure message, so a null owner must work here.
std::string Component::Describe() const {
    return (owner_ ? owner_->Path() : std::string("<detached>")) + " (" + TypeName() + ")";
}

}  // namespace engine
