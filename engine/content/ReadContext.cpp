/*
 * Keeps the JSON path as a stack of steps that scopes push and pop, and stamps it on errors and
 * deferred fixups.
 */
#include "engine/content/ReadContext.h"

#include <cassert>
#include <exception>

#include "engine/content/JsonText.h"

namespace engine {

ReadContext::Scope::Scope(ReadContext& ctx, std::string step) : ctx_(ctx), depth_(ctx.path_.size()) {
    ctx_.path_.push_back(std::move(step));
}

ReadContext::Scope::~Scope() {
    // Scopes live on the stack of the readers, so they end in the reverse order they began.
    assert(ctx_.path_.size() == depth_ + 1);
    ctx_.path_.resize(depth_);
}

std::string ReadContext::JsonPath() const {
    return JsonText::Pointer(path_);
}

std::string ReadContext::Where(std::string_view message) const {
    return JsonText::Where(file_, JsonPath(), message);
}

void ReadContext::Defer(std::function<void(const Resolver&)> fixup) {
    // The location is taken now, since the path has unwound when the fixup runs; the empty message
    // leaves "file: /path: " for the fault text to follow.
    fixups_.push_back(Fixup{Where(""), std::move(fixup)});
}

void ReadContext::ResolveReferences(const Resolver& resolver) {
    std::vector<Fixup> fixups;
    // Emptying the member first means a second call does not run the same fixups again.
    fixups.swap(fixups_);
    for (auto& f : fixups) {
        try {
            f.fn(resolver);
        } catch (const std::exception& e) {
            errors_.push_back(f.where + e.what());
        }
    }
}

}  // namespace engine
