// Assets by path under the content root: templates, data assets and (with the presentation
// modules) pictures, sounds and materials. Loaded once and shared; an asset's name is its
// file name without the extension.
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

class Assets {
public:
    // Makes an asset of the given type from the file at `resolvedPath`; sets `error` on failure.
    using Loader = std::function<std::shared_ptr<const void>(const std::string& resolvedPath, std::string& error)>;

    // A loader with the file extensions it tries when a path names none (".json", ".png").
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    template <class T>
    static AssetRef<T> Load(std::string_view path, std::string* error = nullptr) {
        std::string err;
        auto raw = LoadRaw(typeid(T), path, err);
        if (error) *error = err;
        return AssetRef<T>(std::static_pointer_cast<const T>(raw), std::string(path));
    }
    static std::shared_ptr<const void> LoadRaw(std::type_index type, std::string_view path, std::string& error);
    static void ClearCache();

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

}  // namespace engine
