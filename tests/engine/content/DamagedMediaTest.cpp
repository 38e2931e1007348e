// A damaged sound or picture in the content: one error that names the file, the clip or
// picture stays empty (silent, not drawn), and everything else is built and runs on.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/render/Renderers.h"
#include "tests/PresentationFixture.h"
#include "tests/support/JsonProbe.h"

using namespace engine;

class DamagedMedia : public test::PresentationFixture {};

TEST_F(DamagedMedia, GiveOneErrorNamingTheFileAndTheGameGoesOn) {
    // audio/Damaged.ogg is Hum.ogg with its comment count raised to 2^29 (its page checksum no
    // longer matches); sprites/Damaged.png has a flipped bit in its pixel data.
    const Template tpl = yandrel::test::TemplateFromText("templates/Radio.json", R"({
        "name": "Radio",
        "components": [ { "type": "AudioSource", "clip": "audio/Damaged", "playOnAwake": true, "loop": true } ],
        "children": [
            { "name": "Dial", "components": [ { "type": "SpriteRenderer", "sprite": "sprites/Damaged" } ] },
            { "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "audio/Hum", "playOnAwake": true } ] }
        ]
    })");
    SceneObject* radio = Instantiate(world(), tpl);
    ASSERT_NE(radio, nullptr);
    Step(3);

    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Damaged.ogg: the page at byte 58 is damaged"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Damaged.png: the chunk at byte 33 is damaged"));
    auto* source = radio->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->clip());
    EXPECT_FALSE(source->IsPlaying()) << "a source without a clip stays silent";
    ASSERT_EQ(radio->children().size(), 2u);
    auto* dial = radio->children()[0]->GetComponent<SpriteRenderer>();
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(dial->sprite());
    auto* speaker = radio->children()[1]->GetComponent<AudioSource>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(speaker->IsPlaying()) << "the sound beside it plays";
}
