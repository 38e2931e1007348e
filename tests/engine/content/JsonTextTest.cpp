/*
 * Feeds texts straight to JsonText::Parse, with no content files, and pins both outcomes. A
 * refused text must give false, one exact message and an unchanged target; an accepted one must
 * give the whole document, in both the plain and the key-ordered JSON type. The helpers build
 * nested arrays and the path down into them, so the depth limit is tested from both sides.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"

using engine::JsonText;

namespace {

std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

// The outermost array of Nested adds no step, so its level n sits n - 1 steps down.
std::string Zeros(int steps) {
    std::string pointer;
    for (int i = 0; i < steps; ++i) pointer += "/0";
    return pointer;
}

}  // namespace

TEST(JsonText, RefusalsNameTheFileTheJsonPathAndTheLineAndColumn) {
    struct Case {
        std::string text;
        std::string message;  // after "f.json: "
    };
    // For a syntax error the column is where reading failed: 10 in the first case, the brace after
    // tru. For a repeated key it is the opening quote of the second one. In the deep case the
    // object is level 1, so the 256th bracket is level 257, at column 6 + 256 = 262 and 255 steps
    // below /a.
    const Case cases[] = {
        {"{\"a\": 1,\n \"b\": tru}",
         "/b: not valid JSON at line 2, column 10: syntax error while parsing value - "
         "invalid literal; last read: '\"b\": tru}'"},
        // Columns count characters, not bytes: "ľšč" is six bytes.
        {"{\"ľšč\": [1, 2,, 3]}",
         "/ľšč/2: not valid JSON at line 1, column 15: syntax error while parsing value - "
         "unexpected ','; expected '[', '{', or a literal"},
        // A file cut short: the element after the last complete one.
        {"{\"objects\": [\n  {\"name\": \"A\"},\n",
         "/objects/1: not valid JSON at line 3, column 1: syntax error "
         "while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
        {"",
         "/: not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"{}\n}",
         "/: not valid JSON at line 2, column 1: syntax error while parsing value - unexpected '}'; "
         "expected end of input"},
        // Keys are escaped in the path as JSON pointers.
        {"{\"a/b\": {\"~\": x}}",
         "/a~1b/~0: not valid JSON at line 1, column 15: syntax error while parsing value - "
         "invalid literal; last read: '\"~\": x'"},
        // The second value would silently replace the first.
        {"{\"objects\": [{\"name\": \"A\",\n  \"name\": \"B\"}]}",
         "/objects/0/name: the key \"name\" appears twice in one object (again at line 2, column 3)"},
        // Hostile depth: refused at the first level too many, never handed on.
        {"{\"a\": " + Nested(30000) + "}",
         "/a" + Zeros(JsonText::MAX_DEPTH - 1) + ": nested deeper than 256 levels at line 1, column 262"},
    };
    for (const auto& c : cases) {
        nlohmann::json json = "untouched";
        std::string error;
        EXPECT_FALSE(JsonText::Parse(c.text, "f.json", json, error)) << c.text.substr(0, 40);
        // The whole message is compared, so the JSON library's own wording is pinned too, and an
        // update that rephrases it fails here.
        EXPECT_EQ(error, "f.json: " + c.message);
        EXPECT_EQ(json, "untouched") << "a refused text leaves the target as it was";
    }
}

TEST(JsonText, ReadsDocumentsUpToTheDepthLimitWithTheirKeyOrder) {
    nlohmann::json deep;
    std::string error;
    // Exactly 256 arrays are still accepted; the number inside them does not count as a level.
    ASSERT_TRUE(JsonText::Parse(Nested(JsonText::MAX_DEPTH), "f.json", deep, error)) << error;
    const nlohmann::json* inner = &deep;
    for (int i = 0; i < JsonText::MAX_DEPTH; ++i) inner = &inner->at(0);
    EXPECT_EQ(*inner, 1);

    // The plain json type sorts its keys, so only the ordered one can show that z, a, m keep the
    // order they were written in.
    nlohmann::ordered_json ordered;
    ASSERT_TRUE(JsonText::Parse("{\"z\": 1, \"a\": [true, null, \"ž\", 2.5, -3], \"m\": {}}", "f.json",
                                ordered, error))
        << error;
    EXPECT_EQ(ordered.dump(), "{\"z\":1,\"a\":[true,null,\"ž\",2.5,-3],\"m\":{}}");
}
