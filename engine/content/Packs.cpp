/*
 * Keeps track of which content packs have arrived and starts fetching those that have not. Request
 * asks FileOf whether a pack has a file to fetch; if so, StartFetch marks it LOADING and passes it
 * to the fetcher, and Fetched later settles it as READY or FAILED. A pack without an entry in the
 * table counts as READY. The tables are shared by all calls through P(), and no lock guards them.
 */
#include "engine/content/Packs.h"

#include <map>
#include <set>
#include <optional>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/files/FileReader.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// Fetches a pack file (through the service worker, which keeps packs for offline play) and
// writes its files under the content root: one line of JSON listing [path, bytes], then the
// bytes in that order. Reports to yandrel_pack_fetched with the id it was given.
// Written in the JavaScript of Emscripten's own library code (no arrow functions, no
// destructuring), which its optimiser parses.
EM_JS(void, yandrel_web_fetch_pack, (int id, const char* fileText, const char* rootText), {
    var file = UTF8ToString(fileText);
    var root = UTF8ToString(rootText);
    function done(ok) { Module['_yandrel_pack_fetched'](id, ok ? 1 : 0); }
    fetch(file).then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
    }).then(function(buffer) {
        var bytes = new Uint8Array(buffer);
        // The header ends at the first newline, and the file bytes follow directly. With the
        // newline at index 40, a first file of 100 bytes takes 41 to 140 and the next starts at
        // 141.
        var end = bytes.indexOf(10);
        if (end < 0) throw new Error('no header');
        var header = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
        var at = end + 1;
        var files = [];
        // The whole header is checked before anything is written, so a bad entry fails the pack
        // without leaving some of its files behind.
        for (var i = 0; i < header.files.length; ++i) {
            var path = header.files[i][0];
            var size = header.files[i][1];
            if (typeof path !== 'string' || path.charAt(0) === '/' || path.indexOf('..') >= 0 || at + size > bytes.length)
                throw new Error('bad entry ' + path);
            files.push([path, bytes.subarray(at, at + size)]);
            at += size;
        }
        for (var k = 0; k < files.length; ++k) {
            var target = root + '/' + files[k][0];
            // The file system does not create missing folders on writing, so the parents of the
            // target are made first.
            FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
            FS.writeFile(target, files[k][1]);
        }
        done(true);
    }).catch(function(error) {
        console.warn('yandrel: content pack ' + file + ': ' + (error.message || error));
        done(false);
    });
});
#endif

// `states` gets an entry only when a fetch starts, so a missing name means the pack was not
// requested since the last clearing. When `table` is set it is asked in place of `files`.
struct PackTables {
    bool tableRead = false;
    std::map<std::string, std::string> files;  // from packs.json
    std::function<bool(const std::string&, std::string&)> table;
    std::map<std::string, Packs::State> states;
    std::vector<std::string> byId;  // the web fetcher reports by number
    std::set<std::string> held;     // Hold: never fetched, ended by Fetched only
    Packs::Fetcher fetcher;
};

PackTables& P() {
    static PackTables tables;
    return tables;
}

void ReadTable() {
    PackTables& p = P();
    if (p.tableRead) return;
    // Set before the reading, so a missing or broken table is tried and logged once and not at
    // each lookup. Reset permits another try.
    p.tableRead = true;
    const std::string file = Content::Resolve("packs.json", {});
    if (file.empty()) return;  // everything is here
    const FileReader::Result read = FileReader::Read(file, FileKind::DATA_ASSET);
    nlohmann::json json;
    std::string error;
    if (!read.Ok() || !JsonText::Parse(read.text(), file, json, error) || !json.is_object() ||
        !json.contains("packs") || !json["packs"].is_object()) {
        Log::Error("Packs: " + file + ": " + (error.empty() ? "not a table of packs" : error) +
                   "; every pack counts as here");
        return;
    }
    // An entry without a text under "file" is passed over, and its pack then counts as here.
    for (const auto& [name, entry] : json["packs"].items()) {
        if (entry.is_object() && entry.contains("file") && entry["file"].is_string())
            p.files[name] = entry["file"].get<std::string>();
    }
}

// True means the pack has to be fetched. Held names come first, then the table that was set, then
// packs.json. The placeholder for a held name only reaches the log, as StartFetch returns before
// using it.
bool FileOf(const std::string& name, std::string& file) {
    PackTables& p = P();
    if (p.held.count(name)) {
        file = "(held back)";
        return true;
    }
    if (p.table) return p.table(name, file);
    ReadTable();
    const auto it = p.files.find(name);
    if (it == p.files.end()) return false;
    file = it->second;
    return true;
}

void StartFetch(const std::string& name, const std::string& file) {
    PackTables& p = P();
    // LOADING must be set before the fetcher runs: it may call Fetched before it returns, and
    // Fetched ignores a name in another state.
    p.states[name] = Packs::State::LOADING;
    Log::Info("Packs: fetching " + name + " (" + file + ")");
    if (p.held.count(name)) return;
    if (p.fetcher) {
        p.fetcher(name, file);
        return;
    }
#ifdef __EMSCRIPTEN__
    // The id is the index in `byId`, which only grows and survives Reset, so a late report still
    // finds its own name. A retry gets a new id.
    p.byId.push_back(name);
    yandrel_web_fetch_pack(static_cast<int>(p.byId.size() - 1), file.c_str(), Content::Root().c_str());
#else
    // A table of packs without a way to fetch them: content that was split for the web.
    Packs::Fetched(name, false);
#endif
}

}  // namespace

// Only looks and never starts a fetch. A pack that has a file but was not requested reads as
// FAILED.
Packs::State Packs::StateOf(const std::string& name) {
    PackTables& p = P();
    if (const auto it = p.states.find(name); it != p.states.end()) return it->second;
    std::string file;
    return FileOf(name, file) ? State::FAILED : State::READY;
}

bool Packs::AnyOnItsWay() {
    const PackTables& p = P();
    // Held packs are left out, because they stay LOADING until someone calls Fetched for them.
    for (const auto& [name, state] : p.states)
        if (state == State::LOADING && !p.held.count(name)) return true;
    return false;
}

// Starts a fetch at most once per name; a FAILED pack is returned as it is, and only Retry starts
// it again.
Packs::State Packs::Request(const std::string& name) {
    PackTables& p = P();
    if (const auto it = p.states.find(name); it != p.states.end()) return it->second;
    std::string file;
    if (!FileOf(name, file)) return State::READY;
    StartFetch(name, file);
    // Read afresh, since the fetch may already have ended inside StartFetch.
    return p.states[name];
}

void Packs::Retry(const std::string& name) {
    PackTables& p = P();
    const auto it = p.states.find(name);
    std::string file;
    // Anything but a failed earlier request is ignored, so a pack under way is not fetched twice.
    if (it == p.states.end() || it->second != State::FAILED || !FileOf(name, file)) return;
    StartFetch(name, file);
}

void Packs::Fetched(const std::string& name, bool ok) {
    PackTables& p = P();
    const auto it = p.states.find(name);
    // Only the first report for a running fetch counts. A repeated one, or one that arrives after
    // the states were cleared, changes nothing.
    if (it == p.states.end() || it->second != State::LOADING) return;
    it->second = ok ? State::READY : State::FAILED;
    if (ok) Log::Info("Packs: " + name + " is here");
    else Log::Warning("Packs: " + name + " could not be fetched");
}

void Packs::SetFetcher(Fetcher fetcher) { P().fetcher = std::move(fetcher); }

void Packs::SetTable(std::function<bool(const std::string& name, std::string& file)> table) {
    PackTables& p = P();
    p.table = std::move(table);
    // The known states were answers from the former table, so each pack is looked up anew. Held
    // names stay held.
    p.states.clear();
}

// Call it before the pack is requested, since a name that already has a state keeps it. A held
// name is LOADING once requested, even if no table lists it.
void Packs::Hold(const std::string& name) { P().held.insert(name); }

// Forgets holds, states and the content of packs.json, but keeps the fetcher and a table given to
// SetTable.
void Packs::Reset() {
    PackTables& p = P();
    p.held.clear();
    p.tableRead = false;
    p.files.clear();
    p.states.clear();
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called from the JavaScript above by its exported name, which is why it has C linkage and is kept
// although no C++ code calls it. An id outside the list is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void yandrel_pack_fetched(int id, int ok) {
    auto& names = engine::P().byId;
    if (id >= 0 && static_cast<size_t>(id) < names.size()) engine::Packs::Fetched(names[static_cast<size_t>(id)], ok != 0);
}
#endif
