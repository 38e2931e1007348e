/*
 * Holds the hooks a storage backend installs and forwards questions and reports to them; an unset
 * hook answers false or does nothing, so callers need no backend.
 */
#include "engine/files/PersistentWrites.h"

namespace engine {
namespace {

// Built on the first call, so a hook can be set even while other files' globals are being
// constructed.
PersistentWrites::Listener& Current() {
    static PersistentWrites::Listener listener;
    return listener;
}

std::function<bool()>& PendingCheck() {
    static std::function<bool()> check;
    return check;
}

std::function<bool()>& FailureCheck() {
    static std::function<bool()> check;
    return check;
}

struct KeepingHooks {
    std::function<void()> ask;
    std::function<bool()> refused;
};

KeepingHooks& Keeping() {
    static KeepingHooks hooks;
    return hooks;
}

int& Waiters() {
    static int waiters = 0;
    return waiters;
}

}  // namespace

// A stray Await(false) leaves the count at 0; at -1 it would cancel out the next Await(true).
void PersistentWrites::Await(bool waiting) { Waiters() += waiting ? 1 : (Waiters() > 0 ? -1 : 0); }

// Turns false once the copy ends, even if the screen has not yet called Await(false).
bool PersistentWrites::IsAwaited() { return Waiters() > 0 && IsPending(); }

void PersistentWrites::SetKeepingHooks(std::function<void()> ask, std::function<bool()> refused) {
    Keeping() = {std::move(ask), std::move(refused)};
}

void PersistentWrites::AskToKeep() {
    if (Keeping().ask) Keeping().ask();
}

bool PersistentWrites::KeepingRefused() { return Keeping().refused && Keeping().refused(); }

void PersistentWrites::SetFailureCheck(std::function<bool()> check) { FailureCheck() = std::move(check); }

bool PersistentWrites::LastCopyFailed() { return FailureCheck() && FailureCheck()(); }

void PersistentWrites::SetPendingCheck(std::function<bool()> check) { PendingCheck() = std::move(check); }

bool PersistentWrites::IsPending() { return PendingCheck() && PendingCheck()(); }

void PersistentWrites::SetListener(Listener listener) {
    Current() = std::move(listener);
}

// Calling an empty std::function throws, hence the test first.
void PersistentWrites::Notify(const std::string& path) {
    if (Current()) Current()(path);
}

}  // namespace engine
