// Reads JSON for a test without the JSON library in the test's own file: values by JSON path
// ("/objects/0/name", "" for the whole), what a walk needs (sizes, keys, kinds), and the few
// edits a test makes to a copy of the content. Members keep the order the text gives them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Template.h"

namespace engine {
struct RecordInfo;
class ReadContext;
}  // namespace engine

namespace yandrel::test {

class JsonProbe {
public:
    // A text that is no JSON is a failure of the test, and the probe then holds null.
    explicit JsonProbe(std::string_view text);
    static JsonProbe FromFile(const std::filesystem::path& file);
    JsonProbe(JsonProbe&&) noexcept;
    JsonProbe& operator=(JsonProbe&&) noexcept;
    ~JsonProbe();

    bool Has(const std::string& path) const;
    bool IsNull(const std::string& path) const;  // true when missing too
    bool IsText(const std::string& path) const;
    bool IsObject(const std::string& path) const;
    bool IsList(const std::string& path) const;
    // A number written with a fraction or an exponent ("2.5", "2.0"), not a whole one ("2").
    bool IsDecimal(const std::string& path) const;
    // The value at `path`; a failure of the test when there is none or it is of another kind.
    std::string Text(const std::string& path) const;
    double Number(const std::string& path) const;
    long long Integer(const std::string& path) const;
    bool Flag(const std::string& path) const;
    // Elements of a list or members of an object; 0 for anything else and for nothing.
    size_t Size(const std::string& path) const;
    // An object's member names in order; empty for anything else.
    std::vector<std::string> Keys(const std::string& path) const;
    // A probe of its own for the value at `path` (null when there is none).
    JsonProbe At(const std::string& path) const;
    // The value at `path` as JSON text, indented by two.
    std::string Dump(const std::string& path = "") const;

    // `json` added at the end of the list at `path`.
    void Append(const std::string& path, std::string_view json);
    // The member or element at `path` removed.
    void Erase(const std::string& path);

private:
    struct Document;
    explicit JsonProbe(std::unique_ptr<Document> document);
    std::unique_ptr<Document> document_;
};

// A template from JSON text, as the content reader makes one from a file at `path`.
engine::Template TemplateFromText(std::string path, std::string_view json);

// The fields of a record read from JSON text through the content files' own field reader.
void ReadFieldsFromText(const engine::RecordInfo& info, void* owner, std::string_view json, engine::ReadContext& ctx);

}  // namespace yandrel::test
