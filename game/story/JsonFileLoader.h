// Loads a JSON text resource by resource path and maps it onto a record (JsonDeserializer).
// Include it only from .cpp files.
#pragma once

#include <string>

#include "engine/content/Content.h"
#include "game/story/JsonDeserializer.h"

namespace yandrel {

class JsonFileLoader {
public:
    // Throws JsonDeserializeException for a missing resource, one larger than its kind allows or
    // text that does not fit; the message names the file an author would open.
    template <class T>
    static T LoadJsonFrom(const std::string& pathToJsonFile, const engine::FileKind& kind) {
        std::string error;
        auto text = engine::Resources::LoadText(pathToJsonFile, kind, &error);
        if (!text) throw JsonDeserializeException(pathToJsonFile + ": " + error);
        return JsonDeserializer::Deserialize<T>(*text, FileOf(pathToJsonFile));
    }

    // The content file behind a resource path, for messages; the resource path itself when
    // no such file exists.
    static std::string FileOf(const std::string& pathToJsonFile) {
        const std::string file =
            engine::Content::Resolve(engine::Resources::ContentPath(pathToJsonFile), {".json", ".txt"});
        return file.empty() ? pathToJsonFile : file;
    }
};

}  // namespace yandrel
