// Assets by path under the content root: templates, data assets and (with the presentation
// modules) pictures, sounds and materials. Loaded once and shared; an asset's name is its
// file name without the extension. Pictures and sounds are shared only while somebody holds
// them: the last holder letting go frees them, so a level or comics left keeps nothing decoded.
// A data asset that names pictures, sounds or templates for later (the level list, a comics)
// holds AssetLinks, which load on first use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> asset, std::string path) : asset_(std::move(asset)), path_(std::move(path)) {}

    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& path() const { return path_; }
    // File name without folder and extension.
    std::string name() const;
    const std::shared_ptr<const T>& shared() const { return asset_; }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }

private:
    std::shared_ptr<const T> asset_;
    std::string path_;
};

std::string AssetNameFromPath(std::string_view path);

template <class T>
std::string AssetRef<T>::name() const {
    return AssetNameFromPath(path_);
}

// A reference by path that loads only when asked to: what a data asset names for later (a
// level's template, sound and picture, a comics' slides). It holds nothing loaded itself, so
// the asset lives only as long as the AssetRef that Load() returned is kept.
template <class T>
class AssetLink {
public:
    AssetLink() = default;
    explicit AssetLink(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    std::string name() const { return AssetNameFromPath(path_); }
    explicit operator bool() const { return !path_.empty(); }
    // The asset, loaded (or found among those in use); empty with `error` set when it cannot be.
    AssetRef<T> Load(std::string* error = nullptr) const;

private:
    std::string path_;
};

class Assets {
public:
    // Makes an asset of the given type from the file at `resolvedPath`; sets `error` on failure.
    using Loader = std::function<std::shared_ptr<const void>(const std::string& resolvedPath, std::string& error)>;

    // A loader with the file extensions it tries when a path names none (".json", ".png").
    // Assets of a kept kind stay loaded for the run once loaded (templates, data assets, fonts:
    // parsed text, small and looked up again and again); the others (pictures, sounds) are
    // shared only while in use.
    enum class Retention { KEPT, WHILE_USED };
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader,
                               Retention retention = Retention::KEPT);

    template <class T>
    static AssetRef<T> Load(std::string_view path, std::string* error = nullptr) {
        std::string err;
        auto raw = LoadRaw(typeid(T), path, err);
        if (error) *error = err;
        return AssetRef<T>(std::static_pointer_cast<const T>(raw), std::string(path));
    }
    static std::shared_ptr<const void> LoadRaw(std::type_index type, std::string_view path, std::string& error);
    static void ClearCache();
    // Whether the asset asked for by `path` is loaded now (for a picture or sound: whether
    // somebody holds it).
    static bool IsLoaded(std::type_index type, std::string_view path);
    // The content checker's mode: an AssetLink read from content is loaded there and then (and
    // let go), so that one that cannot be is a fault of the field that names it. The game
    // leaves that to first use, since the file may be in a pack not fetched yet.
    static void SetResolveLinksWhenRead(bool resolve);
    static bool ResolvesLinksWhenRead();

    // Cache entries taken out by Forget, to be put back by Restore.
    struct Forgotten {
        std::vector<std::pair<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>> entries;
    };
    // Drops the cached assets made from the content file `contentPath` ("templates/Lvl_001A.json",
    // asked for with or without its extension; a path ending in "/" names every file under that
    // folder), so that the next Load reads the file again. Holders of the old asset keep it.
    static Forgotten Forget(std::string_view contentPath);
    // Puts forgotten assets back in place of whatever was loaded since (a reload that failed).
    static void Restore(Forgotten forgotten);
};

template <class T>
AssetRef<T> AssetLink<T>::Load(std::string* error) const {
    if (path_.empty()) return {};
    return Assets::Load<T>(path_, error);
}

}  // namespace engine
