/*
 * Holds one process-wide listener, created empty on first use, and calls it directly inside
 * Notify, on the notifying caller's thread.
 */
#include "engine/services/PersistentWrites.h"

namespace engine {
namespace {

PersistentWrites::Listener& Current() {
    static PersistentWrites::Listener listener;
    return listener;
}

}  // namespace

void PersistentWrites::SetListener(Listener listener) {
    Current() = std::move(listener);
}

void PersistentWrites::Notify(const std::string& path) {
    if (Current()) Current()(path);
}

}  // namespace engine
