/*
 * Holds one parsed JSON tree behind a private struct and answers questions about it by JSON
 * pointer. The queries go through Document::Find, where a null result means the path names
 * nothing. The kind tests and the size and key queries accept that quietly, while the typed
 * getters go through Expect, which turns a missing or wrong value into a test failure and a
 * default result. The edits change the tree in place, and two free functions at the end feed JSON
 * text to the engine's own types.
 */
#include "tests/support/JsonProbe.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Codec.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel::test {

using Ordered = nlohmann::ordered_json;

struct JsonProbe::Document {
    Ordered root;

    // The value at `path`, or null when the path names nothing.
    const Ordered* Find(const std::string& path) const {
        // Building the pointer throws when the path is malformed, such as "objects" without its
        // leading slash; the catch makes that a test failure, so a typing slip does not pass for
        // an absent value. The contains check comes first because at throws for a missing value.
        // The result points into root, so an edit may invalidate it.
        try {
            const Ordered::json_pointer pointer(path);
            return root.contains(pointer) ? &root.at(pointer) : nullptr;
        } catch (const Ordered::exception& e) {
            ADD_FAILURE() << "no JSON path: " << path << " (" << e.what() << ")";
            return nullptr;
        }
    }
    // Whether there is a value at `path` of the kind `is` tells.
    template <class Kind>
    bool Is(const std::string& path, Kind is) const {
        const Ordered* value = Find(path);
        return value && is(*value);
    }
    // The value at `path` when it is of the kind `is` tells, else a failure of the test.
    template <class Is>
    const Ordered* Expect(const std::string& path, Is is, const char* kind) const {
        const Ordered* value = Find(path);
        if (!value || !is(*value)) {
            ADD_FAILURE() << path << ": expected " << kind << ", found " << (value ? value->dump() : "nothing");
            return nullptr;
        }
        return value;
    }
};

JsonProbe::JsonProbe(std::unique_ptr<Document> document) : document_(std::move(document)) {}

JsonProbe::JsonProbe(std::string_view text) : document_(std::make_unique<Document>()) {
    try {
        document_->root = Ordered::parse(text);
    } catch (const Ordered::exception& e) {
        ADD_FAILURE() << "not JSON: " << e.what();
    }
}

JsonProbe JsonProbe::FromFile(const std::filesystem::path& file) { return JsonProbe(ReadText(file)); }

// Defaulted here, where Document is complete, because unique_ptr needs the full type to delete it.
// A moved-from probe holds no document and must not be queried.
JsonProbe::JsonProbe(JsonProbe&&) noexcept = default;
JsonProbe& JsonProbe::operator=(JsonProbe&&) noexcept = default;
JsonProbe::~JsonProbe() = default;

bool JsonProbe::Has(const std::string& path) const { return document_->Find(path) != nullptr; }

bool JsonProbe::IsNull(const std::string& path) const {
    const Ordered* value = document_->Find(path);
    return !value || value->is_null();
}

bool JsonProbe::IsText(const std::string& path) const {
    return document_->Is(path, [](const Ordered& v) { return v.is_string(); });
}

bool JsonProbe::IsObject(const std::string& path) const {
    return document_->Is(path, [](const Ordered& v) { return v.is_object(); });
}

bool JsonProbe::IsList(const std::string& path) const {
    return document_->Is(path, [](const Ordered& v) { return v.is_array(); });
}

bool JsonProbe::IsDecimal(const std::string& path) const {
    return document_->Is(path, [](const Ordered& v) { return v.is_number_float(); });
}

JsonProbe JsonProbe::At(const std::string& path) const {
    auto part = std::make_unique<Document>();
    // The value is copied, so the new probe can outlive this one, and an edit to either leaves the
    // other alone.
    if (const Ordered* value = document_->Find(path)) part->root = *value;
    return JsonProbe(std::move(part));
}

std::string JsonProbe::Text(const std::string& path) const {
    const Ordered* value = document_->Expect(path, [](const Ordered& v) { return v.is_string(); }, "a text");
    return value ? value->get<std::string>() : std::string();
}

double JsonProbe::Number(const std::string& path) const {
    // Whole numbers pass too: 2 comes back as 2.0.
    const Ordered* value = document_->Expect(path, [](const Ordered& v) { return v.is_number(); }, "a number");
    return value ? value->get<double>() : 0.0;
}

long long JsonProbe::Integer(const std::string& path) const {
    // A value written 2.0 fails here, since the parser stores it as floating point.
    const Ordered* value =
        document_->Expect(path, [](const Ordered& v) { return v.is_number_integer(); }, "a whole number");
    return value ? value->get<long long>() : 0;
}

bool JsonProbe::Flag(const std::string& path) const {
    const Ordered* value = document_->Expect(path, [](const Ordered& v) { return v.is_boolean(); }, "true or false");
    return value && value->get<bool>();
}

size_t JsonProbe::Size(const std::string& path) const {
    const Ordered* value = document_->Find(path);
    // The kind check is needed because the library gives a string or a number the size 1.
    return value && (value->is_array() || value->is_object()) ? value->size() : 0;
}

std::vector<std::string> JsonProbe::Keys(const std::string& path) const {
    std::vector<std::string> keys;
    const Ordered* value = document_->Find(path);
    if (value && value->is_object()) {
        for (const auto& [key, member] : value->items()) keys.push_back(key);
    }
    return keys;
}

std::string JsonProbe::Dump(const std::string& path) const {
    const Ordered* value = document_->Find(path);
    return value ? value->dump(2) : std::string();
}

void JsonProbe::Append(const std::string& path, std::string_view json) {
    // A missing path makes at throw. The ASSERT leaves just this function, so the calling test
    // runs on unless it checks for a fatal failure.
    Ordered& list = document_->root.at(Ordered::json_pointer(path));
    ASSERT_TRUE(list.is_array()) << path;
    list.push_back(Ordered::parse(json));
}

void JsonProbe::Erase(const std::string& path) {
    const Ordered::json_pointer pointer(path);
    ASSERT_TRUE(document_->root.contains(pointer)) << path;
    // Removal goes through the parent: for "/objects/0" that is the list at "/objects", and the
    // last part "0" has to become a number because a list erases by index. Later elements then
    // move down by one, so the old "/objects/1" is found at "/objects/0".
    Ordered& parent = document_->root.at(pointer.parent_pointer());
    if (parent.is_array())
        parent.erase(std::stoul(pointer.back()));
    else
        parent.erase(pointer.back());
}

engine::Template TemplateFromText(std::string path, std::string_view json) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << path << " is not JSON: " << e.what();
    }
    // Text that failed to parse still yields a template, one that holds null, so the test goes on
    // after the recorded failure.
    return engine::Template(std::move(path), std::make_shared<const nlohmann::json>(std::move(parsed)));
}

void ReadFieldsFromText(const engine::RecordInfo& info, void* owner, std::string_view json, engine::ReadContext& ctx) {
    // Nothing is caught here, so an exception from parse reaches the caller.
    engine::ReadFields(info, owner, engine::Json::parse(json), ctx);
}

}  // namespace yandrel::test
