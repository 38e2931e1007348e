// Services: news of a change in persistent storage. AtomicFile reports every file it replaced
// or moved; a backend whose storage lives elsewhere (the browser's IndexedDB) listens and
// copies the change there, so that what was saved survives the page.
#pragma once

#include <functional>
#include <string>

namespace engine {

class PersistentWrites {
public:
    using Listener = std::function<void(const std::string& path)>;

    // One listener at a time (the backend); an empty one stops the reports.
    static void SetListener(Listener listener);
    // Called after the file at `path` was written, replaced or moved away.
    static void Notify(const std::string& path);

    // Whether a copy to the backend's storage is still under way (never, natively: the files
    // are the storage). The backend that copies sets the question; an empty one clears it.
    static void SetPendingCheck(std::function<bool()> check);
    static bool IsPending();
    // Whether the last finished copy failed, so what was saved may not survive (never,
    // natively). Set by the same backend; an empty one clears it.
    static void SetFailureCheck(std::function<bool()> check);
    // Whether a screen waits for the copy to end before it goes on (the save window): a
    // scripted run holds its inputs then, as a player waits. Each Await(true) is ended by one
    // Await(false).
    static void Await(bool waiting);
    static bool IsAwaited();
    static bool LastCopyFailed();
    // Asking the storage to keep what the player saved rather than clear it when it likes (the
    // browser's site storage; natively the files stay anyway): `ask` after the first save,
    // `refused` whether the answer was no.
    static void SetKeepingHooks(std::function<void()> ask, std::function<bool()> refused);
    static void AskToKeep();
    static bool KeepingRefused();
};

}  // namespace engine
