#include "game/persistence/ProfileSerializer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/serialization/NrbfWriter.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel {
namespace {

using Outcome = ProfileSerializer::ReadResult::Outcome;
using test::ReadBytes;
using test::ReferenceDir;

struct Expected {
    PlayerProfileModel profile;  // with the list as the reference file holds it
    std::vector<std::optional<std::string>> entries;
};

// The .json beside each reference file, decoded independently of the code under test.
Expected LoadExpected(const std::string& name) {
    const auto json = nlohmann::json::parse(test::ReadText(ReferenceDir() / (name + ".json")));
    const auto& fields = json.at("fields");
    Expected expected;
    PlayerProfileModel& p = expected.profile;
    p.HasAcceptedGdpr = fields.at("HasAcceptedGdpr").get<bool>();
    p.HasChosenLanguage = fields.at("HasChosenLanguage").get<bool>();
    p.ChosenLanguage = static_cast<Language>(fields.at("ChosenLanguage").get<int>());
    p.HasSavedInTutorial = fields.at("HasSavedInTutorial").get<bool>();
    if (!fields.at("SavedLevelId").is_null()) p.SavedLevelId = fields.at("SavedLevelId").get<std::string>();
    if (!fields.at("AcceptedDecisionsId").is_null()) {
        for (const auto& entry : fields.at("AcceptedDecisionsId")) {
            expected.entries.push_back(entry.is_null() ? std::nullopt
                                                       : std::optional<std::string>(entry.get<std::string>()));
        }
        StringListData list;
        list.items = expected.entries;
        EXPECT_EQ(json.at("list_count").get<size_t>(), list.items.size());
        list.capacity = json.at("list_capacity").get<int32_t>();
        list.version = json.at("list_version").get<int32_t>();
        p.AcceptedDecisionsId = list;
    }
    return expected;
}

class ReferenceFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceFile, ReadsTheValuesOfItsJson) {
    const auto result = ProfileSerializer::Read(ReadBytes(ReferenceDir() / (GetParam() + ".DATA")));
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_EQ(*result.profile, LoadExpected(GetParam()).profile);
}

TEST_P(ReferenceFile, WritingWhatWasReadReproducesTheFile) {
    const std::vector<uint8_t> file = ReadBytes(ReferenceDir() / (GetParam() + ".DATA"));
    const auto result = ProfileSerializer::Read(file);
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_EQ(ProfileSerializer::Write(*result.profile), file);
}

TEST_P(ReferenceFile, AGameMadeCopyOfItsValuesReadsBackEqual) {
    PlayerProfileModel profile = LoadExpected(GetParam()).profile;
    if (profile.AcceptedDecisionsId) {
        profile.AcceptedDecisionsId = StringListData::CopyOf(profile.AcceptedDecisionsId->items);
    }
    const auto result = ProfileSerializer::Read(ProfileSerializer::Write(profile));
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_EQ(*result.profile, profile);
    if (profile.AcceptedDecisionsId) {
        EXPECT_EQ(result.profile->AcceptedDecisionsId->capacity, static_cast<int32_t>(profile.AcceptedDecisionsId->Count()));
        EXPECT_EQ(result.profile->AcceptedDecisionsId->version, 0);
    }
}

TEST_P(ReferenceFile, EveryPrefixIsRejectedWithAnOffset) {
    const std::vector<uint8_t> file = ReadBytes(ReferenceDir() / (GetParam() + ".DATA"));
    for (size_t length = 0; length < file.size(); ++length) {
        const auto result = ProfileSerializer::Read(std::span(file.data(), length));
        ASSERT_EQ(result.outcome, Outcome::Error) << "prefix of " << length << " bytes";
        ASSERT_NE(result.error.find("byte offset"), std::string::npos) << result.error;
    }
}

// Any single damaged byte must give a result, never an escaping exception or a crash; what the
// result is depends on the byte (a changed letter in a string is still a profile).
TEST_P(ReferenceFile, SingleByteDamageNeverEscapes) {
    const std::vector<uint8_t> file = ReadBytes(ReferenceDir() / (GetParam() + ".DATA"));
    for (size_t i = 0; i < file.size(); ++i) {
        for (const uint8_t replacement : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
            std::vector<uint8_t> damaged = file;
            damaged[i] = replacement;
            const auto result = ProfileSerializer::Read(damaged);
            if (result.outcome == Outcome::Error) {
                EXPECT_FALSE(result.error.empty());
            } else if (result.outcome == Outcome::Profile) {
                EXPECT_EQ(ProfileSerializer::Read(ProfileSerializer::Write(*result.profile)).profile, result.profile);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, ReferenceFile, ::testing::ValuesIn(test::ReferenceNames()),
                         [](const auto& info) { return info.param; });

TEST(ProfileSerializer, GameMadeSavesMatchTheReferenceByteForByte) {
    // 12 and 13 hold lists made as copies, which is what the game's save makes.
    for (const std::string name : {"12_copy_ctor_3", "13_copy_ctor_empty", "01_fresh", "02_lang_cz"}) {
        SCOPED_TRACE(name);
        Expected expected = LoadExpected(name);
        if (expected.profile.AcceptedDecisionsId) {
            expected.profile.AcceptedDecisionsId = StringListData::CopyOf(expected.entries);
        }
        EXPECT_EQ(ProfileSerializer::Write(expected.profile), ReadBytes(ReferenceDir() / (name + ".DATA")));
    }
}

TEST(ProfileSerializer, FreshProfileHasEveryFieldAtZero) {
    const auto result = ProfileSerializer::Read(ReadBytes(ReferenceDir() / "01_fresh.DATA"));
    ASSERT_EQ(result.outcome, Outcome::Profile);
    EXPECT_EQ(*result.profile, PlayerProfileModel{});
}

TEST(ProfileSerializer, EmptyListDiffersFromAbsentList) {
    PlayerProfileModel withEmpty;
    withEmpty.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{});
    const auto result = ProfileSerializer::Read(ProfileSerializer::Write(withEmpty));
    ASSERT_EQ(result.outcome, Outcome::Profile);
    ASSERT_TRUE(result.profile->AcceptedDecisionsId.has_value());
    EXPECT_EQ(result.profile->AcceptedDecisionsId->Count(), 0u);
    EXPECT_NE(ProfileSerializer::Write(withEmpty), ProfileSerializer::Write(PlayerProfileModel{}));
}

TEST(ProfileSerializer, LongRunsOfNullSlotsRoundTrip) {
    // 300 unused slots need the long null-run record; 255 the short one.
    for (const int32_t capacity : {256, 301}) {
        PlayerProfileModel profile;
        profile.AcceptedDecisionsId = StringListData{{"dec_000"}, capacity, 1};
        const auto result = ProfileSerializer::Read(ProfileSerializer::Write(profile));
        ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
        EXPECT_EQ(*result.profile, profile);
    }
}

}  // namespace
}  // namespace yandrel
