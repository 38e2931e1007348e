// Readers of content values: JSON into registered records, components and their fields.
// Brings in nlohmann/json, so only the readers of content files include it (the scene loader,
// the asset loaders, the JSON deserializer); a source that only registers its types includes
// engine/content/Registration.h, which this header includes as well.
#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Registration.h"
#include "engine/content/Registry.h"
#include "engine/object/SceneObject.h"

namespace engine {

using Json = nlohmann::json;

// Reads every key of `value` into the fields of `owner`, reporting faults per field.
void ReadFields(const RecordInfo& info, void* owner, const Json& value, ReadContext& ctx,
                const std::vector<std::string>& reservedKeys = {});

// Reads `value` into `out` as a field of type T would be read; faults are thrown as
// ContentError (those of list elements and record fields are reported to `ctx`).
template <class T>
void ReadValue(const Json& value, T& out, ReadContext& ctx) {
    ReadField(FIELD_TYPE_OF<T>, &out, value, ctx);
}

// An enumeration value by member name (or by number) of the enumeration registered for `type`.
long long ReadEnumValue(const Json& v, std::type_index type);

// A list of exactly `count` numbers.
void ReadFloats(const Json& v, float* out, int count);

// {"ref": "Path/To/Object"} or {"ref": "Path", "component": "Type"}; null for none.
struct ReferenceSpec {
    std::string path;
    std::string component;
};
std::optional<ReferenceSpec> ReadReference(const Json& v);

}  // namespace engine
