// Maps JSON text onto records, lists and nested maps by member name: keys match fields
// without regard to letter case, keys that match no field are skipped, and an absent key
// leaves its field empty (an absent list stays absent: std::optional, unlike an empty one).
// Records declare their fields once with YANDREL_REGISTER_RECORD. Brings in the JSON library:
// include it only from .cpp files.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/content/Codec.h"

namespace yandrel {

// The text is not JSON, or a value does not fit its field; the message names the source and
// the JSON path of every fault.
class JsonDeserializeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonDeserializer {
public:
    template <class T>
    static T Deserialize(const std::string& json, const std::string& sourceName = "JSON text") {
        engine::Json parsed = engine::Json::parse(json, nullptr, false);
        if (parsed.is_discarded()) throw JsonDeserializeException(sourceName + ": not valid JSON");
        T result{};
        engine::ReadContext ctx(sourceName, engine::ReadOptions{true, true});
        try {
            engine::ReadValue(parsed, result, ctx);
        } catch (const std::exception& e) {
            ctx.Error(e.what());
        }
        if (!ctx.ok()) {
            std::string message;
            for (const auto& e : ctx.errors()) message += (message.empty() ? "" : "; ") + e;
            throw JsonDeserializeException(message);
        }
        return result;
    }
};

}  // namespace yandrel
