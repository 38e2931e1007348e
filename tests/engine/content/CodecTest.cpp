/*
 * Reads JSON into registered records and compares both the field values and the exact fault
 * messages. The types at the top have fields of the supported kinds and are made known to the
 * reader by the registration macros, with one record left out so that its fault can be seen. A
 * ReadContext carries the file name and gathers the faults, so reading goes on after a bad value.
 * References take two phases: reading notes them down, and ResolveReferences fills the handles
 * once the objects exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Codec.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/object/SceneObject.h"

// Every kind of field value read through the one shared reader, and the message of each fault.

namespace codec_test {

// The gap between 0 and 5 leaves numbers such as 3 that fit the underlying type and still name no
// member.
enum class Shade : uint8_t { Pale = 0, Deep = 5 };

struct Cell {
    int Weight = 0;
};

// Has no registration below, although Sample registers a field of this type. Reading that field
// must report a fault.
struct Unlisted {
    int Anything = 0;
};

struct Sample {
    bool Flag = false;
    uint8_t Small = 0;
    int16_t Short = 0;
    int Count = 0;
    int64_t Big = 0;
    unsigned Positive = 0;
    float Speed = 0;
    double Precise = 0;
    std::string Name = "unset";
    glm::vec2 Where{0};
    glm::vec4 Box{0};
    engine::Color Tint;
    Shade Tone = Shade::Pale;
    Cell Inner;
    Unlisted Stray;
    // Starts with an element so that a read which appended to the list, rather than replacing it,
    // would show.
    std::vector<int> Numbers{9};
    std::vector<std::vector<int>> Grid;
    std::vector<Cell> Cells;
    std::vector<Shade> Tones;
    // Starts with a value, so a null in the JSON has to clear it to pass.
    std::optional<int> Maybe = 4;
    std::optional<std::vector<std::string>> MaybeList;
    std::map<std::string, std::string> Names;
    std::map<std::string, Cell> CellsByName;
    engine::AssetRef<engine::Template> Prefab;
    engine::Handle<engine::SceneObject> Target;
};

// One field of each integer width.
struct Widths {
    int8_t I8 = 0;
    uint8_t U8 = 0;
    int16_t I16 = 0;
    uint16_t U16 = 0;
    int32_t I32 = 0;
    uint32_t U32 = 0;
    int64_t I64 = 0;
    uint64_t U64 = 0;
};

class Marker : public engine::Component {
public:
    int Value = 0;
};

// Gives an object a component of a kind that no handle in Links asks for.
class Other : public engine::Component {};

// The JSON gives the first handle just an object path and the second a component name as well; the
// other two are meant to fail, one on the kind of component and one on the object.
struct Links {
    engine::Handle<Marker> ByType;
    engine::Handle<Marker> ByName;
    engine::Handle<Marker> WrongKind;
    engine::Handle<engine::SceneObject> Missing;
};

}  // namespace codec_test

// Types are registered with their namespace, but the fault messages use the short names, as in "no
// member of Shade". The enumeration's names are listed there in the order given here.
YANDREL_REGISTER_ENUM(codec_test::Shade, {"Pale", 0}, {"Deep", 5})
YANDREL_REGISTER_RECORD(codec_test::Cell, YFIELD(Weight))
YANDREL_REGISTER_RECORD(codec_test::Sample, YFIELD(Flag), YFIELD(Small), YFIELD(Short), YFIELD(Count),
                        YFIELD(Big), YFIELD(Positive), YFIELD(Speed), YFIELD(Precise), YFIELD(Name),
                        YFIELD(Where), YFIELD(Box), YFIELD(Tint), YFIELD(Tone), YFIELD(Inner), YFIELD(Stray),
                        YFIELD(Numbers), YFIELD(Grid), YFIELD(Cells), YFIELD(Tones), YFIELD(Maybe),
                        YFIELD(MaybeList), YFIELD(Names), YFIELD(CellsByName), YFIELD(Prefab), YFIELD(Target))
YANDREL_REGISTER_RECORD(codec_test::Widths, YFIELD(I8), YFIELD(U8), YFIELD(I16), YFIELD(U16), YFIELD(I32),
                        YFIELD(U32), YFIELD(I64), YFIELD(U64))
YANDREL_REGISTER_COMPONENT(codec_test::Marker, YFIELD(Value))
YANDREL_REGISTER_COMPONENT(codec_test::Other)
YANDREL_REGISTER_RECORD(codec_test::Links, YFIELD(ByType), YFIELD(ByName), YFIELD(WrongKind), YFIELD(Missing))

using codec_test::Sample;
using codec_test::Shade;
using engine::Json;
using engine::ReadContext;

namespace {

// Reads `text` as a Sample from the file "sample.json" and returns the faults it reported.
std::vector<std::string> ReadSample(const char* text, Sample& out) {
    // Each call gets a context of its own, so faults do not carry over from one read to the next.
    // The file name is just a label for the messages; no such file is opened.
    ReadContext ctx("sample.json");
    engine::ReadValue(Json::parse(text), out, ctx);
    return ctx.errors();
}

// Points the content root at the test data, for the cases that load a template by its path. The
// root and the asset cache are global, so both are dealt with before and after each test.
class CodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = engine::Content::Root();
        engine::Content::SetRoot(YANDREL_TEST_DATA_DIR "/content");
        // An asset cached under the former root could otherwise answer for the same path in this
        // one.
        engine::Assets::ClearCache();
    }
    void TearDown() override {
        engine::Content::SetRoot(previousRoot_);
        engine::Assets::ClearCache();
    }
    std::string previousRoot_;
};

}  // namespace

TEST_F(CodecTest, ReadsEveryKindOfValueIntoItsField) {
    Sample s;
    // Some values are written in their less usual form: Count as a whole float, Tones by number
    // and by name, and the second cell without its Weight. Stray and Target are left out, and a
    // missing field is no fault.
    const auto errors = ReadSample(R"({
        "Flag": true, "Small": 255, "Short": -300, "Count": 3.0, "Big": 9007199254740993, "Positive": 4000000000,
        "Speed": 2.5, "Precise": 0.1, "Name": null, "Where": [1, 2], "Box": [1, 2, 3, 4], "Tint": "#FF000080",
        "Tone": "Deep", "Inner": {"Weight": 2}, "Numbers": [1, 2], "Grid": [[1], [], [2, 3]],
        "Cells": [{"Weight": 1}, {}], "Tones": [5, "Pale"], "Maybe": null, "MaybeList": ["a"],
        "Names": {"b": "B", "a": "A"}, "CellsByName": {"x": {"Weight": 7}}, "Prefab": "templates/Crate"
    })",
                                   s);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_TRUE(s.Flag);
    EXPECT_EQ(s.Small, 255);
    EXPECT_EQ(s.Short, -300);
    EXPECT_EQ(s.Count, 3);
    // This is 2^53 + 1. A reader that went through double would give ...992 instead.
    EXPECT_EQ(s.Big, 9007199254740993LL);  // beyond what a double holds exactly
    EXPECT_EQ(s.Positive, 4000000000u);
    EXPECT_FLOAT_EQ(s.Speed, 2.5f);
    EXPECT_DOUBLE_EQ(s.Precise, 0.1);
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(s.Where, glm::vec2(1, 2));
    EXPECT_EQ(s.Box, glm::vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(s.Tint.r, 1.0f);
    EXPECT_FLOAT_EQ(s.Tint.g, 0.0f);
    // The last two digits of the colour are alpha: hexadecimal 80 is 128, out of 255.
    EXPECT_NEAR(s.Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s.Tone, Shade::Deep);
    EXPECT_EQ(s.Inner.Weight, 2);
    EXPECT_EQ(s.Numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.Grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    ASSERT_EQ(s.Cells.size(), 2u);
    EXPECT_EQ(s.Cells[0].Weight, 1);
    // A field the JSON does not mention keeps its default.
    EXPECT_EQ(s.Cells[1].Weight, 0);
    EXPECT_EQ(s.Tones, (std::vector<Shade>{Shade::Deep, Shade::Pale}));
    EXPECT_FALSE(s.Maybe.has_value());
    EXPECT_EQ(s.MaybeList, (std::vector<std::string>{"a"}));
    EXPECT_EQ(s.Names, (std::map<std::string, std::string>{{"a", "A"}, {"b", "B"}}));
    EXPECT_EQ(s.CellsByName.at("x").Weight, 7);
    // Stops the test here on failure, because the next line goes through the reference.
    ASSERT_TRUE(s.Prefab);
    EXPECT_EQ(s.Prefab->name(), "Crate");

    // Empty values clear what was there; a colour may also be three or four channels.
    Sample cleared;
    EXPECT_EQ(ReadSample(R"({"Numbers": null, "Maybe": 8, "Prefab": "", "Tint": [0.5, 0.25, 1]})", cleared),
              std::vector<std::string>{});
    // The list held a 9 by default, so null must have emptied it.
    EXPECT_TRUE(cleared.Numbers.empty());
    EXPECT_EQ(cleared.Maybe, 8);
    EXPECT_FALSE(cleared.Prefab);
    EXPECT_FLOAT_EQ(cleared.Tint.g, 0.25f);
    // Three channels were given, which leaves the colour opaque.
    EXPECT_FLOAT_EQ(cleared.Tint.a, 1.0f);
}

TEST_F(CodecTest, EachFaultNamesTheFileTheJsonPathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each text holds one fault. The path in a message is a JSON pointer: list positions count
    // from 0, so /Grid/1/1 is the second number of the second list, and a slash inside a key is
    // written ~1, which turns the key b/c into b~1c.
    const Case cases[] = {
        {R"({"Flag": 1})", "sample.json: /Flag: expected true or false"},
        {R"({"Count": 2.5})", "sample.json: /Count: expected a whole number"},
        {R"({"Count": "3"})", "sample.json: /Count: expected a whole number"},
        {R"({"Speed": "fast"})", "sample.json: /Speed: expected a number"},
        {R"({"Precise": true})", "sample.json: /Precise: expected a number"},
        {R"({"Name": 3})", "sample.json: /Name: expected a text"},
        {R"({"Where": [1, 2, 3]})", "sample.json: /Where: expected a list of 2 numbers"},
        {R"({"Box": [1, 2, "3", 4]})", "sample.json: /Box: expected a list of 4 numbers"},
        {R"({"Tint": "#12345"})", R"(sample.json: /Tint: expected a colour like "#RRGGBB" or "#RRGGBBAA")"},
        {R"({"Tint": [1, "0", 1]})", "sample.json: /Tint: expected colour channels as numbers"},
        {R"({"Tint": 7})", R"(sample.json: /Tint: expected a colour: [r, g, b, a] or "#RRGGBB")"},
        {R"({"Tone": "Bright"})", R"(sample.json: /Tone: "Bright" is no member of Shade (Pale, Deep))"},
        {R"({"Tone": 3})", "sample.json: /Tone: 3 is no member of Shade"},
        {R"({"Tone": true})", "sample.json: /Tone: expected an enumeration member name"},
        {R"({"Inner": 3})", "sample.json: /Inner: expected an object"},
        {R"({"Inner": {"Weight": 1, "Height": 2}})",
         R"(sample.json: /Inner/Height: Cell has no field "Height")"},
        // A type that was never registered is a fault of the content, not a crash.
        {R"({"Stray": {}})", "sample.json: /Stray: record type is not registered"},
        {R"({"Numbers": {"0": 1}})", "sample.json: /Numbers: expected a list"},
        {R"({"Grid": [[1], [2, "x"]]})", "sample.json: /Grid/1/1: expected a whole number"},
        {R"({"Cells": [{}, {"Weight": "heavy"}]})", "sample.json: /Cells/1/Weight: expected a whole number"},
        {R"({"Maybe": "x"})", "sample.json: /Maybe: expected a whole number"},
        {R"({"MaybeList": ["a", 2]})", "sample.json: /MaybeList/1: expected a text"},
        {R"({"Names": ["a"]})", "sample.json: /Names: expected an object"},
        {R"({"Names": {"a": "A", "b/c": 2}})", "sample.json: /Names/b~1c: expected a text"},
        {R"({"CellsByName": {"x": {"Weight": []}}})",
         "sample.json: /CellsByName/x/Weight: expected a whole number"},
        {R"({"Prefab": 5})", "sample.json: /Prefab: expected an asset path"},
        {R"({"Target": "Root"})",
         R"(sample.json: /Target: expected a reference {"ref": "Path/To/Object"} or null)"},
        {R"({"Target": {"ref": "Root", "component": 1}})",
         R"(sample.json: /Target: "component" must be a type name)"},
    };
    for (const Case& c : cases) {
        Sample s;
        // Comparing with a list of one also shows that the fault is reported once and brings no
        // others with it.
        EXPECT_EQ(ReadSample(c.json, s), std::vector<std::string>{c.error}) << c.json;
    }

    // The faulty element is left as it was; the rest of the list and the fields around it are read.
    Sample s;
    EXPECT_EQ(ReadSample(R"({"Count": 1, "Numbers": [1, "two", 3], "Flag": true})", s).size(), 1u);
    // The element for "two" still takes its place with the default 0, so the 3 after it keeps its
    // position.
    EXPECT_EQ(s.Numbers, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(s.Count, 1);
    EXPECT_TRUE(s.Flag);
}

TEST_F(CodecTest, AMissingAssetSaysWhichPathIsMissing) {
    Sample s;
    const auto errors = ReadSample(R"({"Prefab": "templates/NoSuchCrate"})", s);
    ASSERT_EQ(errors.size(), 1u);
    // Finding the text at position 0 means the message starts with it; whatever follows is left
    // open, and is printed if the check fails.
    EXPECT_EQ(errors[0].rfind("sample.json: /Prefab: no asset \"templates/NoSuchCrate\"", 0), 0u)
        << errors[0];
    EXPECT_FALSE(s.Prefab);
}

TEST_F(CodecTest, ReferencesResolveOnceTheTreeExistsByTypeOrByComponentName) {
    engine::SceneObject holder("Holder");
    engine::SceneObject plain("Plain");
    // The handles are expected to point at this very component, not merely at one of the same
    // type.
    auto* marker = holder.AddComponent<codec_test::Marker>();
    plain.AddComponent<codec_test::Other>();

    codec_test::Links links;
    // The same context is needed for both phases, since it holds the references found while
    // reading until they are resolved.
    ReadContext ctx("links.json");
    engine::ReadValue(Json::parse(R"({
        "ByType": {"ref": "Holder"}, "ByName": {"ref": "Holder", "component": "Marker"},
        "WrongKind": {"ref": "Plain"}, "Missing": {"ref": "Nowhere"}
    })"),
                      links, ctx);
    // Even the reference to "Nowhere" is no fault yet: while reading, just the form of a reference
    // is judged.
    EXPECT_TRUE(ctx.ok());
    EXPECT_FALSE(links.ByType);  // nothing is resolved before the whole tree exists

    // The caller decides what a path means. Returning null says that there is no object there,
    // which becomes the fault for Missing.
    ctx.ResolveReferences([&](std::string_view path) -> engine::SceneObject* {
        if (path == "Holder") return &holder;
        if (path == "Plain") return &plain;
        return nullptr;
    });
    // ByType names no component, so the handle's own type picks the Marker. ByName asks for it by
    // its registered short name and must arrive at the same one.
    EXPECT_EQ(links.ByType.get(), marker);
    EXPECT_EQ(links.ByName.get(), marker);
    EXPECT_FALSE(links.WrongKind);
    // Missing comes before WrongKind although the JSON and the struct have them the other way
    // round; the expected order is that of the sorted field names.
    EXPECT_EQ(ctx.errors(), (std::vector<std::string>{
                                R"(links.json: /Missing: no object at "Nowhere")",
                                R"(links.json: /WrongKind: "Plain" has no component of the referenced kind)",
                            }));
}

// Each width takes its whole range, written as an integer or as a whole float, and refuses the
// numbers just outside it, far outside it and between whole numbers, naming the field and the
// range, with the field left as it was.
TEST_F(CodecTest, WholeNumberFieldsRefuseWhatTheirTypeCannotHold) {
    // The numbers are kept as text because no single integer type holds the whole table, from
    // below the int64 minimum to above the uint64 maximum. The same text goes into the JSON and,
    // for the limits, into the expected message.
    struct Case {
        const char* field;
        const char* min;
        const char* max;
        const char* below;
        const char* above;
    };
    const Case cases[] = {
        {"I8", "-128", "127", "-129", "128"},
        {"U8", "0", "255", "-1", "256"},
        {"I16", "-32768", "32767", "-32769", "32768"},
        {"U16", "0", "65535", "-1", "65536"},
        {"I32", "-2147483648", "2147483647", "-2147483649", "2147483648"},
        // Truncated to 1 before the range was checked.
        {"U32", "0", "4294967295", "-1", "4294967297"},
        // Beyond int64 the JSON reader gives a float; -9223372036854775809 would round to the
        // minimum, so the row below goes further.
        {"I64", "-9223372036854775808", "9223372036854775807", "-1e19", "9223372036854775808"},
        {"U64", "0", "18446744073709551615", "-1", "18446744073709551616"},
    };
    // Reads into the caller's record so that the field can be looked at after a fault too.
    const auto read = [](const std::string& json, codec_test::Widths& out) {
        ReadContext ctx("widths.json");
        engine::ReadValue(Json::parse(json), out, ctx);
        return ctx.errors();
    };
    const auto asText = [](const codec_test::Widths& w, const std::string& field) -> std::string {
        // to_string takes the 8-bit types as int, so they come out as numbers and not as
        // characters.
        if (field == "I8") return std::to_string(w.I8);
        if (field == "U8") return std::to_string(w.U8);
        if (field == "I16") return std::to_string(w.I16);
        if (field == "U16") return std::to_string(w.U16);
        if (field == "I32") return std::to_string(w.I32);
        if (field == "U32") return std::to_string(w.U32);
        if (field == "I64") return std::to_string(w.I64);
        return std::to_string(w.U64);
    };
    for (const Case& c : cases) {
        const std::string field = c.field;
        // The part of the message after the refused number. For I8 it ends in "from -128 to 127".
        const std::string range =
            std::string(" is out of range: expected a whole number from ") + c.min + " to " + c.max;
        for (const char* value : {c.min, c.max}) {
            codec_test::Widths w;
            EXPECT_EQ(read("{\"" + field + "\": " + value + "}", w), std::vector<std::string>{})
                << field << " " << value;
            // Comparing text with text checks each limit to its last digit, which a detour through
            // double would lose for the 64-bit types.
            EXPECT_EQ(asText(w, field), value) << field;
        }
        codec_test::Widths whole;
        // 100 fits the narrowest type, I8, so one value does for the whole table. The ".0" makes
        // the JSON reader take it as a float.
        EXPECT_EQ(read("{\"" + field + "\": 100.0}", whole), std::vector<std::string>{}) << field;
        EXPECT_EQ(asText(whole, field), "100") << field;

        // The first two values lie outside the range of the row. The other two are finite floats
        // far beyond 64 bits, where a cast made before the range check would be undefined.
        for (const std::string& value :
             {std::string(c.below), std::string(c.above), std::string("1e308"), std::string("-1e308")}) {
            codec_test::Widths w;
            // The message shows the number as the JSON library prints it after parsing, which may
            // differ from the text in the table: -1e19 and 18446744073709551616 are held as
            // floats. Parsing and dumping here gives the same form.
            const std::string shown = Json::parse(value).dump();
            EXPECT_EQ(read("{\"" + field + "\": " + value + "}", w),
                      std::vector<std::string>{"widths.json: /" + field + ": " + shown + range})
                << field << " " << value;
            // A refused number must not leave a truncated remainder behind; the field still has
            // its default.
            EXPECT_EQ(asText(w, field), "0") << field << " " << value;
        }
        codec_test::Widths w;
        // 2.5 lies within the range of each type, so the fault is about the fraction and the
        // message gives no range.
        EXPECT_EQ(read("{\"" + field + "\": 2.5}", w),
                  std::vector<std::string>{"widths.json: /" + field + ": expected a whole number"})
            << field;
    }
}

TEST_F(CodecTest, AnEnumerationValueBeyondEveryIntegerIsNoMember) {
    Sample s;
    // This is the uint64 maximum, 2^64 - 1. Forced into a signed 64-bit integer it would turn into
    // -1, so the message has to show it as it was written.
    EXPECT_EQ(ReadSample(R"({"Tone": 18446744073709551615})", s),
              std::vector<std::string>{"sample.json: /Tone: 18446744073709551615 is no member of Shade"});
    EXPECT_EQ(s.Tone, Shade::Pale);
}
