/*
 * Turns a type and a path into a shared, read-only asset, decoding the file only when no live copy
 * is cached. A loader must be registered for the type first; a load then looks in the cache,
 * resolves the path to a file with the loader's extensions, runs the loader and records the result
 * either as an owner or as a mere watcher. Forgetting takes matching entries out and hands them to
 * the caller, who can restore them if a reload fails. All of it works on one set of tables,
 * without locking.
 */
#include "engine/content/Assets.h"

#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/content/Codec.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/content/Template.h"
#include "engine/files/FileReader.h"

namespace engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Assets::Loader loader;
    Assets::Retention retention = Assets::Retention::KEPT;
};

// A kept asset is held; one shared while used is only watched, so that it goes with its last
// holder and the next Load decodes it again.
struct CacheEntry {
    std::shared_ptr<const void> kept;
    std::weak_ptr<const void> used;
};

// The cache key holds the path as the caller wrote it, so "a/b" and "a/b.json" are two separate
// entries even when both lead to the same file.
struct AssetTables {
    bool resolveLinksWhenRead = false;
    std::map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, CacheEntry> cache;
};

// Created on first call, so a loader registered by a static initialiser, as below, finds the
// tables ready.
AssetTables& A() {
    static AssetTables tables;
    return tables;
}

std::optional<Json> ParseJsonFile(const std::string& file, const FileKind& kind, std::string& error) {
    const FileReader::Result read = FileReader::Read(file, kind);
    if (!read.Ok()) {
        error = read.error.empty() ? "cannot open " + file : read.error;
        return std::nullopt;
    }
    Json json;
    if (!JsonText::Parse(read.text(), file, json, error)) return std::nullopt;
    return json;
}

const bool kTemplateLoader = [] {
    Assets::RegisterLoader(typeid(Template), {".json"},
                           [](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
                               auto json = ParseJsonFile(file, FileKind::TEMPLATE, error);
                               if (!json) return nullptr;
                               if (!json->is_object()) {
                                   error = JsonText::Where(file, "/", "a template is one object");
                                   return nullptr;
                               }
                               return std::make_shared<Template>(
                                   file, std::make_shared<const Json>(std::move(*json)));
                           });
    return true;
}();

}  // namespace

// Only the last extension goes: "ui/a.b.json" gives "a.b".
std::string AssetNameFromPath(std::string_view path) {
    return std::filesystem::path(std::string(path)).stem().string();
}

// name_ is computed from path_, since path has been moved from by then; path_ must therefore stay
// declared before name_ in the class.
Template::Template(std::string path, std::shared_ptr<const nlohmann::json> root)
    : path_(std::move(path)), name_(AssetNameFromPath(path_)), root_(std::move(root)) {}

void Assets::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader,
                            Retention retention) {
    A().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader), retention};
}

std::shared_ptr<const void> Assets::LoadRaw(std::type_index type, std::string_view path, std::string& error) {
    auto& tables = A();
    const auto key = std::make_pair(type, std::string(path));
    if (auto it = tables.cache.find(key); it != tables.cache.end()) {
        if (it->second.kept) return it->second.kept;
        // A watcher whose asset is gone yields null here, and the load goes on to decode the file
        // again.
        if (auto used = it->second.used.lock()) return used;
    }
    auto loader = tables.loaders.find(type);
    if (loader == tables.loaders.end()) {
        error = "no loader for assets of this kind (\"" + std::string(path) + "\")";
        return nullptr;
    }
    const std::string file = Content::Resolve(path, loader->second.extensions);
    if (file.empty()) {
        error = "no asset \"" + std::string(path) + "\" under " + Content::Root();
        return nullptr;
    }
    auto asset = loader->second.loader(file, error);
    // A failure leaves no new entry, so the next call tries again.
    if (!asset) return asset;
    CacheEntry& entry = tables.cache[key];
    if (loader->second.retention == Retention::KEPT) entry.kept = asset;
    else entry.used = asset;
    return asset;
}

void Assets::ClearCache() { A().cache.clear(); }

bool Assets::IsLoaded(std::type_index type, std::string_view path) {
    const auto& cache = A().cache;
    const auto it = cache.find(std::make_pair(type, std::string(path)));
    // An entry outlives its watched asset, so finding one is not enough.
    return it != cache.end() && (it->second.kept || !it->second.used.expired());
}

void Assets::SetResolveLinksWhenRead(bool resolve) { A().resolveLinksWhenRead = resolve; }

bool Assets::ResolvesLinksWhenRead() { return A().resolveLinksWhenRead; }

Assets::Forgotten Assets::Forget(std::string_view contentPath) {
    const std::string file(contentPath);
    const bool folder = !file.empty() && file.back() == '/';
    const std::string stem = std::filesystem::path(file).replace_extension().generic_string();
    Forgotten forgotten;
    auto& cache = A().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        const std::string& asked = it->first.second;
        // "templates/A.json" drops entries asked for as "templates/A.json" or "templates/A", of
        // whatever type; "templates/" drops every path starting with it.
        const bool match = folder ? asked.rfind(file, 0) == 0 : asked == file || asked == stem;
        if (match) {
            // A picture or sound nobody holds any more has nothing to put back.
            if (auto asset = it->second.kept ? it->second.kept : it->second.used.lock())
                forgotten.entries.emplace_back(it->first, std::move(asset));
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    return forgotten;
}

void Assets::Restore(Forgotten forgotten) {
    auto& tables = A();
    for (auto& [key, asset] : forgotten.entries) {
        // Put back as it was held: a kept asset kept, one shared while used only watched again,
        // so that it still goes with its last holder.
        const auto loader = tables.loaders.find(key.first);
        // With no loader to tell the retention, the asset is kept; merely watched, it could vanish
        // when forgotten is destroyed.
        const bool kept = loader == tables.loaders.end() || loader->second.retention == Retention::KEPT;
        CacheEntry& entry = tables.cache[key];
        // Both pointers are cleared first, or a newer kept asset would still win in LoadRaw.
        entry = CacheEntry{};
        if (kept) entry.kept = std::move(asset);
        else entry.used = asset;
    }
}

// The record type is looked up at each load, not at registration, so record and loader may be
// registered in either order.
void RegisterRecordAssetLoader(std::type_index type, std::function<std::shared_ptr<void>()> make) {
    Assets::RegisterLoader(
        type, {".json"}, [type, make](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
            auto json = ParseJsonFile(file, FileKind::DATA_ASSET, error);
            if (!json) return nullptr;
            const RecordInfo* info = Registry::FindRecord(type);
            if (!info) {
                error = JsonText::Where(file, "/", "record type is not registered");
                return nullptr;
            }
            std::shared_ptr<void> asset = make();
            ReadContext ctx(file);
            ReadFields(*info, asset.get(), *json, ctx);
            // Faults collected while reading fields are logged but do not fail the load: the asset
            // is returned and then cached.
            for (const auto& e : ctx.errors()) Log::Error(e);
            return asset;
        });
}

}  // namespace engine
