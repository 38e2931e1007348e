/*
 * Translates between the profile and an NRBF stream. Write declares each class record and then
 * emits its member values by position, so the calls must follow the order of the member names in
 * the class descriptions. Read goes the other way through the parsed document and looks members up
 * by name, so their order in the file does not matter to it. The small Read helpers check the
 * shape and throw ShapeError through Fail, which Read turns into an error text.
 */
#include "game/persistence/ProfileSerializer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace yandrel {
namespace {

using engine::NrbfBinaryType;
using engine::NrbfClassInfo;
using engine::NrbfMemberType;
using engine::NrbfObject;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;

// The list class name carries the runtime's version; any runtime's list of strings will do.
constexpr std::string_view kStringListPrefix = "System.Collections.Generic.List`1[[System.String,";

NrbfMemberType Primitive(NrbfPrimitiveType type) {
    NrbfMemberType member;
    member.binaryType = NrbfBinaryType::Primitive;
    member.primitiveType = type;
    return member;
}

// The last two arguments matter only for some types: a class of the game needs its name and
// library id, a system class just its name, a string or string array neither.
NrbfMemberType OfBinaryType(NrbfBinaryType binaryType, std::string className = {}, int32_t libraryId = 0) {
    NrbfMemberType member;
    member.binaryType = binaryType;
    member.className = std::move(className);
    member.libraryId = libraryId;
    return member;
}

// Names and types are parallel lists: the type at one index describes the name at the same index.
// Write emits the six values in this order.
NrbfClassInfo ProfileClass(int32_t libraryId) {
    NrbfClassInfo info;
    info.name = ProfileSerializer::PROFILE_CLASS_NAME;
    info.memberNames = {"HasAcceptedGdpr",    "HasChosenLanguage", "ChosenLanguage",
                        "HasSavedInTutorial", "SavedLevelId",      "AcceptedDecisionsId"};
    info.memberTypes = {
        Primitive(NrbfPrimitiveType::Boolean),
        Primitive(NrbfPrimitiveType::Boolean),
        OfBinaryType(NrbfBinaryType::Class, ProfileSerializer::LANGUAGE_CLASS_NAME, libraryId),
        Primitive(NrbfPrimitiveType::Boolean),
        OfBinaryType(NrbfBinaryType::String),
        OfBinaryType(NrbfBinaryType::SystemClass, ProfileSerializer::STRING_LIST_CLASS_NAME)};
    info.libraryId = libraryId;
    return info;
}

// An enum value is stored as a small class record whose single Int32 member holds the number.
NrbfClassInfo LanguageClass(int32_t libraryId) {
    NrbfClassInfo info;
    info.name = ProfileSerializer::LANGUAGE_CLASS_NAME;
    info.memberNames = {"value__"};
    info.memberTypes = {Primitive(NrbfPrimitiveType::Int32)};
    info.libraryId = libraryId;
    return info;
}

// Marked as a system class, so it carries no library id, unlike the two classes above.
NrbfClassInfo StringListClass() {
    NrbfClassInfo info;
    info.name = ProfileSerializer::STRING_LIST_CLASS_NAME;
    info.memberNames = {"_items", "_size", "_version"};
    info.memberTypes = {OfBinaryType(NrbfBinaryType::StringArray), Primitive(NrbfPrimitiveType::Int32),
                        Primitive(NrbfPrimitiveType::Int32)};
    info.isSystemClass = true;
    return info;
}

// A profile record that does not have the expected shape; thrown only inside Read().
struct ShapeError {
    std::string message;
};

// Puts the position of the faulty object before the message: offset 300 gives "at byte offset 300
// (0x12C): ". The buffer holds the longest 64-bit offset, which needs 59 bytes with the
// terminator.
[[noreturn]] void Fail(const NrbfObject& where, const std::string& message) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "at byte offset %zu (0x%zX): ", where.offset, where.offset);
    throw ShapeError{prefix + message};
}

// A member that is absent fails here, whereas one that is present but null is returned and left to
// the caller to judge. The reference points into the parsed document.
const NrbfValue& RequireMember(const NrbfObject& object, std::string_view name) {
    const NrbfValue* value = object.Member(name);
    if (!value) Fail(object, object.classInfo->name + " has no member " + std::string(name));
    return *value;
}

bool ReadBoolean(const NrbfObject& object, std::string_view name) {
    const NrbfValue& value = RequireMember(object, name);
    if (!value.IsPrimitive(NrbfPrimitiveType::Boolean)) Fail(object, std::string(name) + " is not a Boolean");
    return value.AsBool();
}

int32_t ReadInt32(const NrbfObject& object, std::string_view name) {
    const NrbfValue& value = RequireMember(object, name);
    if (!value.IsPrimitive(NrbfPrimitiveType::Int32)) Fail(object, std::string(name) + " is not an Int32");
    return value.AsInt32();
}

// Null, or the object the member holds, which must be of the given kind.
const NrbfObject* ReadObject(const NrbfObject& object, std::string_view name, NrbfObject::Kind kind) {
    const NrbfValue& value = RequireMember(object, name);
    if (value.IsNull()) return nullptr;
    // The pointer is tested before its kind is read, so a value without a target is refused and
    // not followed.
    if (value.kind != NrbfValue::Kind::Object || !value.object || value.object->kind != kind) {
        Fail(object, std::string(name) + " does not hold the expected kind of object");
    }
    return value.object;
}

Language ReadLanguage(const NrbfObject& profile) {
    const NrbfObject* language = ReadObject(profile, "ChosenLanguage", NrbfObject::Kind::Class);
    // Null is refused here, unlike for the level id and the list, since the language is an enum
    // and has no absent state.
    if (!language || !language->IsClass(ProfileSerializer::LANGUAGE_CLASS_NAME)) {
        Fail(profile, "ChosenLanguage is not a Yandrel.Language");
    }
    // Any number is kept, so a language added later survives a round trip through this build.
    return static_cast<Language>(ReadInt32(*language, "value__"));
}

std::optional<StringListData> ReadStringList(const NrbfObject& profile) {
    const NrbfObject* list = ReadObject(profile, "AcceptedDecisionsId", NrbfObject::Kind::Class);
    if (!list) return std::nullopt;
    // Only the start of the name is compared. The comma at the end of the prefix closes the
    // element type, so a list of some other type whose name merely begins with System.String does
    // not match.
    if (list->classInfo->name.compare(0, kStringListPrefix.size(), kStringListPrefix) != 0) {
        Fail(*list, "AcceptedDecisionsId is a " + list->classInfo->name + ", not a list of strings");
    }
    const NrbfObject* items = ReadObject(*list, "_items", NrbfObject::Kind::Array);
    // Only arrays of primitives are turned away at this point; in other arrays each used element
    // is checked to be a string or null in the loop below.
    if (!items || items->elementType == NrbfObject::ElementType::Primitive) {
        Fail(*list, "the list's _items is not an array of strings");
    }
    const int32_t size = ReadInt32(*list, "_size");
    // This bound keeps the loop inside the array: with four slots a size of 0 to 4 passes, while 5
    // or -1 is refused.
    if (size < 0 || static_cast<size_t>(size) > items->elements.size()) {
        Fail(*list, "the list's _size " + std::to_string(size) + " does not fit its capacity " +
                        std::to_string(items->elements.size()));
    }

    StringListData data;
    // The array's length is kept apart from the number of items so that Write can pad to it again:
    // four slots with a size of 2 give two items and capacity 4, written back as two strings and
    // two nulls.
    data.capacity = static_cast<int32_t>(items->elements.size());
    data.version = ReadInt32(*list, "_version");
    data.items.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        const NrbfValue& element = items->elements[static_cast<size_t>(i)];
        if (element.IsNull()) {
            // A null entry stays an empty optional, distinct from an empty string.
            data.items.emplace_back();
        } else if (element.kind == NrbfValue::Kind::Object && element.object &&
                   element.object->kind == NrbfObject::Kind::String) {
            data.items.emplace_back(element.object->text);
        } else {
            Fail(*items, "list entry " + std::to_string(i) + " is not a string");
        }
    }
    return data;
}

// Any fault throws out of here, so a half-filled profile never reaches the caller. The strings are
// copied, so the result does not depend on the document.
PlayerProfileModel ReadProfile(const NrbfObject& root) {
    PlayerProfileModel profile;
    profile.HasAcceptedGdpr = ReadBoolean(root, "HasAcceptedGdpr");
    profile.HasChosenLanguage = ReadBoolean(root, "HasChosenLanguage");
    profile.ChosenLanguage = ReadLanguage(root);
    profile.HasSavedInTutorial = ReadBoolean(root, "HasSavedInTutorial");
    if (const NrbfObject* level = ReadObject(root, "SavedLevelId", NrbfObject::Kind::String)) {
        profile.SavedLevelId = level->text;
    }
    profile.AcceptedDecisionsId = ReadStringList(root);
    return profile;
}

}  // namespace

std::vector<uint8_t> ProfileSerializer::Write(const PlayerProfileModel& profile) {
    // Ids are drawn in the order the platform's serializer meets the objects: the profile, its
    // library, the inline language value, the level id, the list, the list's array, its strings
    // (an empty string only once: all of them are the runtime's one empty string object).
    engine::NrbfWriter out;
    // Drawn in separate statements because the order of the calls decides the numbers; the profile
    // must come before its library.
    const int32_t profileId = out.NextObjectId();
    const int32_t libraryId = out.NextObjectId();
    out.WriteHeader(profileId);
    out.WriteLibrary(libraryId, LIBRARY_NAME);
    out.WriteClassWithMembersAndTypes(profileId, ProfileClass(libraryId));
    out.WriteBoolean(profile.HasAcceptedGdpr);
    out.WriteBoolean(profile.HasChosenLanguage);
    // The language is written in place as the third member, with an id from a separate call for
    // value types, not from NextObjectId.
    out.WriteClassWithMembersAndTypes(out.NextValueTypeId(), LanguageClass(libraryId));
    out.WriteInt32(static_cast<int32_t>(profile.ChosenLanguage));
    out.WriteBoolean(profile.HasSavedInTutorial);
    if (profile.SavedLevelId) {
        out.WriteStringValue(*profile.SavedLevelId);
    } else {
        out.WriteNull();
    }

    const std::optional<StringListData>& list = profile.AcceptedDecisionsId;
    if (!list) {
        out.WriteNull();
        out.WriteMessageEnd();
        return out.TakeBytes();
    }
    // Drawn only after the level id has been written, to keep the order given above. The profile
    // record holds just a reference to the list, whose own record follows once the profile's last
    // member is out.
    const int32_t listId = out.NextObjectId();
    out.WriteMemberReference(listId);

    // Needed before the list's record is written, because its first member, _items, refers to the
    // array by this id.
    const int32_t arrayId = out.NextObjectId();
    const auto count = static_cast<int32_t>(list->items.size());
    out.WriteClassWithMembersAndTypes(listId, StringListClass());
    out.WriteMemberReference(arrayId);
    out.WriteInt32(count);
    out.WriteInt32(list->version);

    // The array is the list's backing store: as long as its capacity, unused slots null.
    std::vector<std::optional<std::string>> slots = list->items;
    // Taking the larger number means resize can add nulls but never cut items: capacity 4 with
    // three items gives four slots, and capacity 0 with three items gives three.
    slots.resize(static_cast<size_t>(std::max(list->capacity, count)));
    out.WriteStringArray(arrayId, slots);
    out.WriteMessageEnd();
    return out.TakeBytes();
}

ProfileSerializer::ReadResult ProfileSerializer::Read(std::span<const uint8_t> bytes) {
    // The outcome starts as Error, so the paths for a bad stream or a bad shape only have to fill
    // in the message.
    ReadResult result;
    engine::NrbfReader::Result stream = engine::NrbfReader::Read(bytes);
    if (!stream.Ok()) {
        result.error = std::move(stream.error);
        return result;
    }
    // The root and whatever is reached from it belong to the document in stream, which has to stay
    // alive until ReadProfile has finished.
    const NrbfObject* root = stream.document->Root();
    if (!root->IsClass(PROFILE_CLASS_NAME)) {
        result.outcome = ReadResult::Outcome::NotAProfile;
        switch (root->kind) {
            case NrbfObject::Kind::Class:
                // The name comes from the file: a damaged one may be long.
                result.error = "its object is a " + root->classInfo->name.substr(0, 200);
                break;
            case NrbfObject::Kind::String:
                result.error = "its object is a string";
                break;
            case NrbfObject::Kind::Array:
                result.error = "its object is an array";
                break;
        }
        return result;
    }
    try {
        result.profile = ReadProfile(*root);
        // Set after the assignment, so if ReadProfile throws, the outcome is still Error and the
        // profile is still empty.
        result.outcome = ReadResult::Outcome::Profile;
    } catch (const ShapeError& error) {
        result.error = error.message;
    }
    return result;
}

}  // namespace yandrel
