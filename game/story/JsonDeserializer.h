// Maps JSON text onto records, lists and nested maps by member name: keys match fields
// without regard to letter case, keys that match no field are skipped, and an absent key
// leaves its field empty (an absent list stays absent: std::optional, unlike an empty one).
// Records declare their fields once with YANDREL_REGISTER_RECORD. Brings in the JSON library:
// include it only from .cpp files.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/content/Codec.h"
#include "engine/content/JsonText.h"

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
        // The content parser gives line and column for text that is not JSON and caps the
        // nesting, so that no reader further on can be run off the stack.
        engine::Json parsed;
        std::string error;
        if (!engine::JsonText::Parse(json, sourceName, parsed, error)) throw JsonDeserializeException(error);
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
