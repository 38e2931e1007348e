#include "engine/files/PersistentWrites.h"

namespace engine {
namespace {

PersistentWrites::Listener& Current() {
    static PersistentWrites::Listener listener;
    return listener;
}

std::function<bool()>& PendingCheck() {
    static std::function<bool()> check;
    return check;
}

}  // namespace

void PersistentWrites::SetPendingCheck(std::function<bool()> check) { PendingCheck() = std::move(check); }

bool PersistentWrites::IsPending() { return PendingCheck() && PendingCheck()(); }

void PersistentWrites::SetListener(Listener listener) {
    Current() = std::move(listener);
}

void PersistentWrites::Notify(const std::string& path) {
    if (Current()) Current()(path);
}

}  // namespace engine
