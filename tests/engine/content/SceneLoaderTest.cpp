/*
 * Loads a fixture scene through the real content loader into a World and checks what arrives:
 * authored values, references, template overrides, logged faults and runtime copies. A component
 * registered with one field per kind of value stands in for game code, so the scene's JSON is
 * matched against its registered names. The fixture builds the scene before each test body, and
 * the tests then look objects up by path or search the log that this load left. Content root,
 * asset cache and log are shared by the whole process, so they are set before the load, and the
 * root and cache are put back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/World.h"

namespace test {

enum class Kind { Glowing = 0, Dark = 1, Normal = 2 };

struct Row {
    std::string LevelName;
    bool Loop = false;
};

// The defaults differ from the values the tests expect, so a field the loader skipped shows up.
// Handles come in two forms, to an object and to a component, because a reference in JSON has to
// resolve to either.
class Gadget : public engine::Component {
public:
    std::string _id;
    float Speed = 0;
    int Count = 0;
    // The member has the same name as its type, so the type must stay qualified here; Row below
    // follows the same rule.
    test::Kind Kind = test::Kind::Glowing;
    engine::Color Tint;
    glm::vec3 Offset{0};
    std::vector<std::string> Tags;
    test::Row Row;
    engine::Handle<engine::SceneObject> _target;
    engine::Handle<engine::SceneObject> _self;
    engine::Handle<Gadget> _crate;
    engine::Handle<Gadget> _lid;
    engine::AssetRef<engine::Template> Prefab;
};

}  // namespace test

// Names and numbers are repeated by hand from the enum and must be changed together with it.
YANDREL_REGISTER_ENUM(test::Kind, {"Glowing", 0}, {"Dark", 1}, {"Normal", 2})
YANDREL_REGISTER_RECORD(test::Row, YFIELD(LevelName), YFIELD(Loop))
YANDREL_REGISTER_COMPONENT(test::Gadget, YFIELD(_id), YFIELD(Speed), YFIELD(Count), YFIELD(Kind), YFIELD(Tint),
                           YFIELD(Offset), YFIELD(Tags), YFIELD(Row), YFIELD(_target), YFIELD(_self), YFIELD(_crate),
                           YFIELD(_lid), YFIELD(Prefab))

using namespace engine;
using test::Gadget;

class SceneLoaderTest : public ::testing::Test {
protected:
    // The log is cleared before the scene loads, not after, because the fault test reads the
    // errors this very load reports.
    void SetUp() override {
        previousRoot_ = Content::Root();
        Content::SetRoot(YANDREL_TEST_DATA_DIR "/content");
        Assets::ClearCache();
        Log::ClearRecord();
        world.SetSceneList({"Fixture"});
        world.SetSceneBuilder([](int, const std::string& name, auto& roots) { return SceneLoader::BuildScene(name, roots); });
        world.LoadScene(0);
        world.FlushEndOfFrame();
    }
    void TearDown() override {
        Content::SetRoot(previousRoot_);
        Assets::ClearCache();
    }
    // Gives null for an ambiguous path as well as for a missing one, so a duplicate name in the
    // scene cannot pass unnoticed.
    SceneObject* Find(const std::string& path) {
        auto found = world.FindByPath(path, true);
        return found.size() == 1 ? found[0] : nullptr;
    }
    std::string previousRoot_;
    World world;
};

TEST_F(SceneLoaderTest, ReadsEveryKindOfAuthoredValue) {
    auto* g = Find("Root")->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->_id, "root");
    EXPECT_FLOAT_EQ(g->Speed, 2.5f);
    EXPECT_EQ(g->Count, 3);
    EXPECT_EQ(g->Kind, test::Kind::Dark);
    EXPECT_FLOAT_EQ(g->Tint.r, 1.0f);
    // An alpha of 128 out of 255 is about 0.502, which has no exact float, hence the tolerance.
    EXPECT_NEAR(g->Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->Offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(g->Tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(g->Row.LevelName, "Lvl_001A");
    EXPECT_TRUE(g->Row.Loop);
    EXPECT_EQ(g->_target.get(), Find("Root/Child"));
    EXPECT_FALSE(g->_target->activeSelf());
    ASSERT_TRUE(g->Prefab);
    EXPECT_EQ(g->Prefab->name(), "Crate");
}

TEST_F(SceneLoaderTest, PlacedTemplateKeepsItsInnerReferencesAndTakesOverrides) {
    SceneObject* placed = Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->layer(), 9);
    EXPECT_FLOAT_EQ(placed->transform().position().x, 5.0f);
    auto* crate = placed->GetComponent<Gadget>();
    // The template's reference to itself must land on the placed object, and Root's handle below
    // must reach that same copy from outside.
    EXPECT_EQ(crate->_self.get(), placed);
    EXPECT_EQ(crate->_lid->_id, "overridden lid");
    EXPECT_FALSE(placed->FindChild("Lid")->activeSelf());
    EXPECT_EQ(Find("Root")->GetComponent<Gadget>()->_crate.get(), crate);
}

TEST_F(SceneLoaderTest, FaultsNameFileAndJsonPathAndTheRestStillLoads) {
    // Indices in the paths count from zero: components/1/Tags/1 is the second tag of the second
    // component.
    const std::string file = "Fixture.json: /objects/2/components/";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file + "0: unknown component type \"NoSuchType\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file + "1/Speed: expected a number"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file + "1/Bogus: Gadget has no field \"Bogus\""));
    // A fault inside a list names its element; the other elements and the fields read after it
    // keep their own paths.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file + "1/Tags/1: expected a text"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file + "1/_target: no object at \"Root/Missing\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Fixture.json: /objects/1/overrides/2/_id: unknown override key"));
    auto* g = Find("Broken")->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Count, 7);
    // The bad element keeps its slot as an empty text, so "z" stays at index 2 instead of moving
    // up.
    EXPECT_EQ(g->Tags, (std::vector<std::string>{"x", "", "z"}));
}

TEST_F(SceneLoaderTest, InstantiateNamesTheCopyAndRunsCreationInsideTheCall) {
    auto tpl = Assets::Load<Template>("templates/Crate");
    ASSERT_TRUE(tpl);
    SceneObject* copy = Instantiate(world, tpl, Find("Root"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(copy->Path(), "Root/Crate(Clone)");
    // No frame is stepped after Instantiate, so this holds only if creation ran inside the call.
    EXPECT_TRUE(copy->GetComponent<Gadget>()->IsActiveAndEnabled());
    EXPECT_EQ(copy->GetComponent<Gadget>()->_lid->_id, "lid") << "each copy points at its own parts";
}

TEST_F(SceneLoaderTest, SelfContainingTemplateIsRefusedNotRecursedForever) {
    auto tpl = Assets::Load<Template>("templates/Looping");
    SceneObject* copy = Instantiate(world, tpl);
    // Just the inner placement is refused; the outer object is still built and returned.
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Looping.json: /children/0/template: template \"templates/Looping\" "
                                               "places itself: templates/Looping -> templates/Looping"));
}

TEST_F(SceneLoaderTest, MissingSceneOrOutsidePathIsAnErrorNotACrash) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    EXPECT_FALSE(SceneLoader::BuildScene("Nowhere", roots));
    EXPECT_FALSE(SceneLoader::BuildScene("../../etc/passwd", roots));
    EXPECT_TRUE(roots.empty());
}
