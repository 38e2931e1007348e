// Content packs: on the web the pictures, sounds and materials of each level and comics come
// in a pack of their own, fetched when the story is about to need them (the start pack, with
// every JSON file, is there from the first frame). The table of packs is packs.json under the
// content root, written by the web build; without it (natively) every pack is ready.
//
// A pack is asked for by name ("level-" + a level template's name, "comics-" + a comics id,
// "scene-" + a scene's name);
// one the table does not know holds nothing the start lacks and is ready. A fetch that fails
// stays failed until Retry. Fetches finish between frames, on the main thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Packs {
public:
    enum class State { READY, LOADING, FAILED };

    // Starts fetching the pack unless it is here or on its way; its state after that.
    static State Request(const std::string& name);
    static State StateOf(const std::string& name);
    // Whether some pack is being fetched now (a held-back one, which comes only when told,
    // does not count).
    static bool AnyOnItsWay();
    // Fetches a failed pack again (others are left as they are).
    static void Retry(const std::string& name);

    static std::string OfLevel(const std::string& levelTemplateName) { return "level-" + levelTemplateName; }
    static std::string OfComics(const std::string& comicsId) { return "comics-" + comicsId; }
    // The pictures and sounds that a scene names for later (the credits' pictures).
    static std::string OfScene(const std::string& sceneName) { return "scene-" + sceneName; }

    // Where packs come from; the web build's own fetcher unless replaced. It is given the pack's
    // name and its file (relative to the page) and reports with Fetched, at once or later.
    using Fetcher = std::function<void(const std::string& name, const std::string& file)>;
    static void SetFetcher(Fetcher fetcher);
    // The table of packs, name -> file, in place of packs.json (tests); forgets every state.
    static void SetTable(std::function<bool(const std::string& name, std::string& file)> table);
    // Reads packs.json again on next use and forgets every state (a new content root).
    static void Reset();
    // A fetch's end: its files are in place under the content root, or it failed.
    static void Fetched(const std::string& name, bool ok);
    // For development (the loading card natively, where every pack is here): the pack counts
    // as not here, and a fetch of it goes nowhere, so it stays on its way until Fetched ends
    // it. Lasts until Reset.
    static void Hold(const std::string& name);
};

}  // namespace engine
