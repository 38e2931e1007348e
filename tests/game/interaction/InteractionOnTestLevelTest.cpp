// The interactables and their windows in the real game on the test level, headless: the
// character "Tester" authored there, and decision points added to the level at run time
// (the test level is reached by no decision, so its story nodes are the shipped graph's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQueries.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/interaction/DecisionWindowBehaviour.h"
#include "game/interaction/DialogueInteractable.h"
#include "game/interaction/DialoguePages.h"
#include "game/interaction/DialogueWindowBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/player/InputFilterBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerPathfindingBehaviour.h"
#include "game/player/PlayerWalkingStateBehaviour.h"
#include "game/presentation/SoundManager.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelModel.h"
#include "game/story/LevelScreenBehaviour.h"
#include "game/story/NextLevelTriggerBehaviour.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;

namespace {

std::vector<std::string>& TraceLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Where the test level's character stands, and a point from which the player is in its range.
constexpr glm::vec3 kTester{-1.8f, 1.0f, 3.6f};
constexpr glm::vec3 kNearTester{-1.0f, 0.0f, 2.5f};
// Where the tests put a decision point, and a point in its range.
constexpr glm::vec3 kPoint{3.0f, 0.0f, 1.5f};
constexpr glm::vec3 kPointTap{3.0f, 0.9f, 1.5f};
constexpr glm::vec3 kNearPoint{2.0f, 0.0f, 1.0f};

class InteractionTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        options.level = "Lvl_999A";
        // A tap is never the second of a double tap here.
        pauseBeforeTap = 0.4;
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Wait(0.5));
        player = app->world().FindFirst<PlayerBehaviour>();
        ASSERT_NE(player, nullptr);
        level = &app->world().FindFirst<LevelScreenBehaviour>()->object();
        tester = app->world().FindFirst<DialogueInteractable>();
        ASSERT_NE(tester, nullptr);
        AcceptedDecisionsModel::InitModel();
        TraceLines().clear();
        EventTrace::SetSink([](const std::string& line) {
            // The level information text fades on its own, and what is said aloud has tests of
            // its own: neither is what these tests follow.
            if (line.find("FxAnimationEvents") == std::string::npos && line.rfind("[speak]", 0) != 0)
                TraceLines().push_back(line);
        });
    }
    void TearDown() override {
        EventTrace::SetSink(nullptr);
        AppContext::Tutorial = false;
        HeadlessGameTest::TearDown();
    }

    ::testing::AssertionResult WalkTo(glm::vec3 world) {
        YANDREL_RETURN_IF_FAILED(TapWorld(world));
        return Wait(2.5);
    }
    engine::SceneObject* Find(const std::string& path, bool includeInactive = false) const {
        const auto found = app->world().FindByPath(path, includeInactive);
        return found.size() == 1 ? found.front() : nullptr;
    }
    std::string TextOf(const std::string& path) const {
        engine::SceneObject* o = Find(path);
        const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    static std::string Loca(const std::string& id) { return AppContext::LocaManager->Get(id); }
    // The trace lines since the last call.
    static std::vector<std::string> Events() { return std::exchange(TraceLines(), {}); }
    template <class T>
    int Count() const {
        std::vector<T*> all;
        app->world().FindAll(all);
        return static_cast<int>(all.size());
    }

    // A decision point on the interactable layer with its collider and look on a child: a post
    // with two material slots and a cap with one.
    DecisionNodeBehaviour* AddDecisionPoint(const std::string& id, glm::vec3 at = kPoint) {
        char position[96];
        std::snprintf(position, sizeof position, "[%.9g, %.9g, %.9g]", at.x, at.y, at.z);
        const engine::Template point = test::TemplateFromText("tests/Point_" + id, R"({
            "name": "Point_)" + id + R"(", "layer": 9, "position": )" + position + R"(,
            "components": [ { "type": "DecisionNodeBehaviour", "_id": ")" + id + R"(" },
                            { "type": "NextLevelTriggerBehaviour" },
                            { "type": "InteractableRendererBehaviour" } ],
            "children": [
              { "name": "Post", "layer": 9, "position": [0, 0.75, 0],
                "components": [ { "type": "BoxCollider", "size": [0.6, 1.5, 0.6] },
                                { "type": "MeshRenderer", "mesh": "Box",
                                  "materials": ["materials/Bark", "materials/Stone"] } ] },
              { "name": "Cap", "position": [0, 1.6, 0],
                "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "materials": ["materials/Stone"] } ] } ] })");
        engine::SceneObject* made = engine::Instantiate(app->world(), point, level);
        EXPECT_NE(made, nullptr);
        if (made) made->SetName("Point_" + id);  // not "(Clone)": the tests find it by name
        return made ? made->GetComponent<DecisionNodeBehaviour>() : nullptr;
    }
    DecisionNodeModel& Node(const std::string& id) const {
        return Main::Definitions()->DecisionTree->Get(id);
    }
    // Opens the decision window of a new point for `id` by walking there and tapping it.
    ::testing::AssertionResult OpenDecision(const std::string& id) {
        if (!AddDecisionPoint(id)) return ::testing::AssertionFailure() << "no decision point for " << id;
        YANDREL_RETURN_IF_FAILED(Frames(1));  // its set-up binds the node
        YANDREL_RETURN_IF_FAILED(WalkTo(kNearPoint));
        return TapWorld(kPointTap);
    }
    DecisionWindowBehaviour* DecisionWindow() const {
        return app->world().FindFirst<DecisionWindowBehaviour>();
    }
    static inline const std::string kDialoguePanel = "DialogueWindow(Clone)/Frame/Panel/";
    // The picture of the dialogue window's portrait; empty when it shows none.
    std::string PortraitName() const {
        engine::SceneObject* o = Find(kDialoguePanel + "Portrait");
        const auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite() ? image->sprite().name() : "";
    }
    ::testing::AssertionResult OpenTestersDialogue() {
        YANDREL_RETURN_IF_FAILED(WalkTo(kNearTester));
        YANDREL_RETURN_IF_FAILED(TapWorld(kTester));
        Events();
        return Frames(1);
    }
    bool Active(const std::string& path) const {
        engine::SceneObject* o = Find(path, true);
        return o && o->activeInHierarchy();
    }

    PlayerBehaviour* player = nullptr;
    engine::SceneObject* level = nullptr;
    DialogueInteractable* tester = nullptr;
};

const std::string kWindow = "DecisionWindow(Clone)/Frame/Panel/";
const std::string kDialogue = "DialogueWindow(Clone)/Frame/Panel/";

}  // namespace

// ---- dialogue points

TEST_F(InteractionTest, TalkingToTheCharacterInRangeOpensItsDialogueUntilClosed) {
    ASSERT_TRUE(WalkTo(kNearTester));
    ASSERT_TRUE(tester->IsInteractable());
    Events();
    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(
        Events(),
        (std::vector<std::string>{
            "[event] TrackEvents.OnInteractableInteractionStarted \"loc_dialogue_tester\"",
            "[event] OnWindowPopupShow",
            "[event] OnDialogueStarted \"loc_dialogue_tester\"",
        }));
    ASSERT_EQ(Count<DialogueWindowBehaviour>(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the window's trigger stops the clock";
    const auto* oneShots =
        Main::AppContext()->SoundManager->AudioSourceOneshotObject->GetComponent<engine::AudioSource>();
    ASSERT_NE(oneShots, nullptr);
    EXPECT_EQ(oneShots->clip().name(), "WindowOpen") << "the window opens with its sound";
    // The first page, with its speaker's name and portrait above it.
    EXPECT_EQ(TextOf(kDialogue + "Speaker"), Loca("loc_character_tester"));
    EXPECT_EQ(TextOf(kDialogue + "BodyView/Column/Body"), Loca("loc_dialogue_tester"));
    EXPECT_EQ(PortraitName(), "Tester");
    // Another dialogue-started event is not this window's: it keeps its text and its one
    // close handler.
    EventAggregator::OnDialogueStarted.Raise("loc_button_ok");
    EXPECT_EQ(TextOf(kDialogue + "BodyView/Column/Body"), Loca("loc_dialogue_tester"));
    Events();

    ASSERT_TRUE(TapUi(kDialogue + "CloseButton"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"[event] OnDialogueEnded (no listeners)",
                                                  "[event] OnWindowPopupHide"}));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Taps that must start nothing, each from a state the fixture sets up.
TEST_F(InteractionTest, TapsThatStartNoDialogue) {
    ASSERT_TRUE(WalkTo(kNearTester));
    ASSERT_TRUE(tester->IsInteractable());

    // Something standing in front of the character takes the ray.
    engine::SceneObject* wall = app->world().CreateObject("Screen", level);
    wall->SetLayer(8);
    wall->AddComponent<engine::BoxCollider>()->size = {3, 3, 0.1f};
    const glm::vec3 camera = engine::Camera::main()->transform().position();
    wall->transform().SetPosition(kTester + glm::normalize(camera - kTester) * 1.5f);
    ASSERT_TRUE(Frames(1));
    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0) << "another object first on the ray";
    app->world().Destroy(wall);
    ASSERT_TRUE(Frames(1));

    // An interface element over the character.
    engine::SceneObject* canvas = app->world().CreateObject("Overlay");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* cover = app->world().CreateObject("Cover", canvas);
    cover->SetLayer(5);
    cover->AddComponent<engine::Image>();
    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0) << "through the interface";
    app->world().Destroy(canvas);
    ASSERT_TRUE(Frames(1));

    // The tutorial's filter marks another object: taps elsewhere are held back.
    engine::SceneObject* marked = app->world().CreateObject("Marked", level);
    marked->AddComponent<InputFilterBehaviour>();
    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0) << "blocked by the input filter";
    app->world().Destroy(marked);
    ASSERT_TRUE(Frames(1));

    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 1) << "and with all of that gone, the same tap talks";
}

// Out of range, a tap on the character walks the player into range and talks on arrival,
// as far as the player's abilities let that tap move it.
TEST_F(InteractionTest, ATapFromAfarWalksIntoRangeAndTalksOnArrival) {
    const glm::vec3 start = player->object().transform().position();
    PlayerPathfindingBehaviour* pathfinding = player->object().GetComponent<PlayerPathfindingBehaviour>();
    PlayerWalkingStateBehaviour* walking = player->object().GetComponent<PlayerWalkingStateBehaviour>();
    ASSERT_TRUE(pathfinding && walking);
    for (engine::Component* ability : {static_cast<engine::Component*>(pathfinding),
                                       static_cast<engine::Component*>(walking)}) {
        ability->SetEnabled(false);
        ASSERT_TRUE(TapWorld(kTester));
        ASSERT_TRUE(Wait(3.0));
        EXPECT_EQ(player->object().transform().position(), start) << ability->Describe() << " off: no walk";
        EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0);
        ability->SetEnabled(true);
        ASSERT_TRUE(Wait(0.4));
    }

    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0) << "out of range: nothing opens at once";
    ASSERT_TRUE(Wait(0.5));
    EXPECT_NE(player->object().transform().position(), start) << "the player sets off";
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0) << "nor on the way";
    ASSERT_TRUE(Wait(3.0));
    EXPECT_TRUE(tester->IsInteractable());
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 1) << "on arrival the dialogue opens";
}

TEST_F(InteractionTest, WhileAWindowIsOpenNoInteractableStartsAnother) {
    ASSERT_TRUE(WalkTo(kNearTester));
    ASSERT_TRUE(TapWorld(kTester));
    ASSERT_EQ(Count<DialogueWindowBehaviour>(), 1);
    Events();
    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 1) << "the blocker takes the tap";
    // Even a window without its blocker keeps every interactable from starting.
    Find("DialogueWindow(Clone)/Blocker")->SetActive(false);
    Find("DialogueWindow(Clone)/Frame")->SetActive(false);
    ASSERT_TRUE(TapWorld(kTester));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 1);
    EXPECT_TRUE(Events().empty());
}

// ---- the explored looks

TEST_F(InteractionTest, ComingInRangeGivesTheExploredLookWhichStays) {
    DecisionNodeBehaviour* point = AddDecisionPoint("dec_000");
    ASSERT_TRUE(Frames(1));
    const auto glowing = Main::Models()->CurrentLevelModel->DecisionExploredMaterial;
    ASSERT_TRUE(glowing);
    const auto talkedTo =
        Main::Definitions()->MaterialDefinitions.InteractionMaterials.DialogueInteractableMaterial;
    ASSERT_TRUE(talkedTo);
    auto* post = Find("Point_dec_000/Post")->GetComponent<engine::MeshRenderer>();
    auto* cap = Find("Point_dec_000/Cap")->GetComponent<engine::MeshRenderer>();
    auto* ring = Find("TalkPoint/Ring")->GetComponent<engine::MeshRenderer>();
    // A second slot on the character's renderer: only the first changes.
    ring->SetMaterials({ring->material(), post->material()});
    const auto ringSecond = ring->materials()[1];

    ASSERT_TRUE(WalkTo(kNearPoint));
    EXPECT_TRUE(point->IsInteractable());
    EXPECT_EQ(post->materials(), (std::vector{glowing, glowing})) << "every slot of every renderer";
    EXPECT_EQ(cap->materials(), (std::vector{glowing}));

    ASSERT_TRUE(WalkTo(kNearTester));
    EXPECT_FALSE(point->IsInteractable());
    EXPECT_EQ(post->materials(), (std::vector{glowing, glowing})) << "walking away keeps the look";
    EXPECT_TRUE(tester->IsInteractable());
    EXPECT_EQ(ring->materials(), (std::vector{talkedTo, ringSecond}));
}

// In and out are not counted: leaving any one of several colliders ends the range.
TEST_F(InteractionTest, LeavingAnyColliderOfAnInteractableEndsItsRange) {
    engine::SceneObject& own = tester->object();
    engine::SceneObject* extra = app->world().CreateObject("Extra", &own);
    EventAggregator::OnInteractableInRange.Raise(own);
    EventAggregator::OnInteractableInRange.Raise(*extra);
    EventAggregator::OnInteractableOutOfRange.Raise(*extra);
    EXPECT_FALSE(tester->IsInteractable());
    EventAggregator::OnInteractableInRange.Raise(*level);
    EXPECT_FALSE(tester->IsInteractable()) << "the level is not part of the character";
}

// ---- decision points: set-up

TEST_F(InteractionTest, ADecisionPointFindsItsNextLevelWithACapitalL) {
    struct Case {
        std::string nextLevelId;
        bool found;
    };
    for (const Case& c :
         {Case{"Lvl_999A", true}, Case{"lvl_999A", true}, Case{"xvl_999A", true}, Case{"Lvl_998A", false}}) {
        Node("dec_000").NextLevelScreenId = c.nextLevelId;
        NextLevelTriggerBehaviour* trigger =
            AddDecisionPoint("dec_000")->object().GetComponent<NextLevelTriggerBehaviour>();
        ASSERT_TRUE(Frames(1));
        EXPECT_EQ(trigger->NextLevelScreen && trigger->NextLevelScreen->name() == "Lvl_999A", c.found)
            << c.nextLevelId;
        app->world().Destroy(&trigger->object());
    }
    // No next level id leaves what the trigger holds.
    Node("dec_000").NextLevelScreenId.clear();
    NextLevelTriggerBehaviour* trigger =
        AddDecisionPoint("dec_000")->object().GetComponent<NextLevelTriggerBehaviour>();
    const auto kept = engine::Resources::Load<engine::Template>("templates/Lvl_999A");
    trigger->NextLevelScreen = kept;
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(trigger->NextLevelScreen, kept);

    // Without a trigger the point cannot move the story on: said once, naming the point.
    engine::Log::ClearRecord();
    DecisionNodeBehaviour* lone = AddDecisionPoint("dec_000");
    app->world().Destroy(lone->object().GetComponent<NextLevelTriggerBehaviour>());
    ASSERT_TRUE(Frames(1));
    EXPECT_TRUE(
        engine::Log::Contains("DecisionNodeBehaviour.Start(): Ingame/Lvl_999A/Point_dec_000 "
                              "(DecisionNodeBehaviour) has no NextLevelTriggerBehaviour"));
}

// ---- the decision window

TEST_F(InteractionTest, AcceptingAnAvailableDecisionReportsThenAcceptsOnceAndCloses) {
    ASSERT_TRUE(OpenDecision("dec_000"));
    ASSERT_NE(DecisionWindow(), nullptr);
    EXPECT_TRUE(Active(kWindow + "AcceptedPanel"));
    EXPECT_FALSE(Active(kWindow + "BlockedPanel"));
    EXPECT_EQ(TextOf(kWindow + "Title"), Loca("loc_dec_000_allowed_part_1"));
    EXPECT_EQ(TextOf(kWindow + "BodyView/Column/Body"), Loca("loc_dec_000_allowed_part_2"));
    EXPECT_EQ(TextOf(kWindow + "AcceptedPanel/AcceptButton/Label"), Loca("loc_button_accept"));

    // A second decision-started event (another command, another window) is not this window's.
    EventAggregator::OnDecisionStarted.Raise(Node("dec_002"));
    EXPECT_EQ(TextOf(kWindow + "Title"), Loca("loc_dec_000_allowed_part_1"));
    Events();

    ASSERT_TRUE(TapUi(kWindow + "AcceptedPanel/AcceptButton"));
    const std::vector<std::string> events = Events();
    const std::vector<std::string> accepted(events.begin(),
                                            events.begin() + std::min<size_t>(2, events.size()));
    EXPECT_EQ(accepted,
              (std::vector<std::string>{"[event] TrackEvents.OnDecisionAccepted \"dec_000\"",
                                        "[event] OnDecisionAccept \"dec_000\""}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "[event] OnDecisionAccept \"dec_000\""), 1)
        << "one click accepts once";
    EXPECT_TRUE(Node("dec_000").WasAccepted);
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, std::vector<std::string>{"dec_000"});
    EXPECT_EQ(DecisionWindow(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the window took its trigger with it";
}

TEST_F(InteractionTest, DecliningReportsNoAndAcceptsNothing) {
    ASSERT_TRUE(OpenDecision("dec_000"));
    Events();
    ASSERT_TRUE(TapUi(kWindow + "AcceptedPanel/DeclineButton"));
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "[event] TrackEvents.OnDecisionRejected \"dec_000\" \"NO\"",
                            "[event] OnWindowPopupHide",
                        }));
    EXPECT_FALSE(Node("dec_000").WasAccepted);
    EXPECT_TRUE(AcceptedDecisionsModel::AcceptedDecisionsId.empty());
    EXPECT_EQ(DecisionWindow(), nullptr);
}

// An accepted decision is blocked: the window shows the blocked look, and both of its ways
// out report "X".
TEST_F(InteractionTest, ABlockedDecisionShowsItsReasonAndOkOrCloseRejectWithX) {
    for (const std::string button : {"BlockedPanel/OkButton", "CloseButton"}) {
        Node("dec_000").WasAccepted = true;
        ASSERT_TRUE(OpenDecision("dec_000"));
        ASSERT_NE(DecisionWindow(), nullptr) << button;
        EXPECT_FALSE(Active(kWindow + "AcceptedPanel"));
        EXPECT_TRUE(Active(kWindow + "BlockedPanel"));
        EXPECT_EQ(TextOf(kWindow + "Title"), Loca("loc_dec_000_blocked_part_1"));
        EXPECT_EQ(TextOf(kWindow + "BodyView/Column/Body"), Loca("loc_dec_000_blocked_part_2"));
        EXPECT_EQ(TextOf(kWindow + "BlockedPanel/OkButton/Label"), Loca("loc_button_ok"));
        Events();
        ASSERT_TRUE(TapUi(kWindow + button));
        EXPECT_EQ(Events(), (std::vector<std::string>{
                                "[event] TrackEvents.OnDecisionRejected \"dec_000\" \"X\"",
                                "[event] OnWindowPopupHide",
                            }))
            << button;
        EXPECT_EQ(DecisionWindow(), nullptr);
        EXPECT_TRUE(AcceptedDecisionsModel::AcceptedDecisionsId.empty());
        app->world().Destroy(Find("Point_dec_000"));
        ASSERT_TRUE(Frames(1));
    }
}

// In the tutorial the story's first decision ends with the tutorial's closing message, whose
// OK accepts it.
TEST_F(InteractionTest, InTheTutorialAcceptingTheFirstDecisionShowsTheClosingMessageWhoseOkAccepts) {
    AppContext::Tutorial = true;
    ASSERT_TRUE(OpenDecision("dec_000"));
    ASSERT_NE(DecisionWindow(), nullptr);
    Events();
    ASSERT_TRUE(TapUi(kWindow + "AcceptedPanel/AcceptButton"));
    EXPECT_EQ(Events(),
              std::vector<std::string>{"[event] TrackEvents.OnDecisionAccepted \"dec_000\""});
    ASSERT_NE(DecisionWindow(), nullptr) << "the window stays, with the closing message";
    EXPECT_TRUE(AcceptedDecisionsModel::AcceptedDecisionsId.empty()) << "nothing accepted yet";
    EXPECT_FALSE(Active(kWindow + "CloseButton")) << "OK is the only way out";
    EXPECT_FALSE(Active(kWindow + "AcceptedPanel"));
    EXPECT_TRUE(Active(kWindow + "BlockedPanel"));
    EXPECT_EQ(TextOf(kWindow + "Title"), Loca("loc_tutorial_end_part_1"));
    EXPECT_EQ(TextOf(kWindow + "BodyView/Column/Body"), Loca("loc_tutorial_end_part_2"));

    ASSERT_TRUE(TapUi(kWindow + "BlockedPanel/OkButton"));
    const std::vector<std::string> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "[event] OnDecisionAccept \"dec_000\"")
        << "reported once, by the accept button";
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, std::vector<std::string>{"dec_000"});
    EXPECT_EQ(DecisionWindow(), nullptr);
}

TEST_F(InteractionTest, InTheTutorialOkAcceptsTheFirstDecisionShownBlocked) {
    AppContext::Tutorial = true;
    Node("dec_000").WasAccepted = true;
    ASSERT_TRUE(OpenDecision("dec_000"));
    ASSERT_NE(DecisionWindow(), nullptr);
    EXPECT_TRUE(Active(kWindow + "BlockedPanel"));
    Events();
    ASSERT_TRUE(TapUi(kWindow + "BlockedPanel/OkButton"));
    const std::vector<std::string> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "[event] OnDecisionAccept \"dec_000\"");
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, std::vector<std::string>{"dec_000"});
}

// ---- dialogues of several pages

// The tester's dialogue has three pages, spoken by the tester, Mara and the tester again
// (Resources/Dialogues/loc_dialogue_tester.json).
TEST_F(InteractionTest, ADialogueShowsItsPagesInOrderWithTheirSpeakersUntilTheLast) {
    ASSERT_TRUE(OpenTestersDialogue());
    const struct {
        std::string page;
        std::string name;
        std::string portrait;
    } pages[] = {{"loc_dialogue_tester", "loc_character_tester", "Tester"},
                 {"loc_dialogue_tester_page_2", "loc_character_mara", "Mara"},
                 {"loc_dialogue_tester_page_3", "loc_character_tester", "Tester"}};
    for (size_t k = 0; k < std::size(pages); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        EXPECT_EQ(TextOf(kDialogue + "BodyView/Column/Body"), Loca(pages[k].page));
        EXPECT_EQ(TextOf(kDialogue + "Speaker"), Loca(pages[k].name));
        EXPECT_EQ(PortraitName(), pages[k].portrait);
        const bool last = k + 1 == std::size(pages);
        EXPECT_EQ(Active(kDialogue + "NextButton"), !last) << "the last page has no next button";
        if (!last) {
            ASSERT_TRUE(TapUi(kDialogue + "NextButton"));
        }
    }
    EXPECT_TRUE(Events().empty()) << "turning a page raises nothing";
    ASSERT_TRUE(TapUi(kDialogue + "CloseButton"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"[event] OnDialogueEnded (no listeners)",
                                                  "[event] OnWindowPopupHide"}));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0);
}

TEST_F(InteractionTest, ClosingOnAnEarlierPageEndsTheDialogueOnceAndTheNextTalkStartsAtItsFirstPage) {
    ASSERT_TRUE(OpenTestersDialogue());
    ASSERT_TRUE(TapUi(kDialogue + "NextButton"));
    EXPECT_EQ(TextOf(kDialogue + "BodyView/Column/Body"), Loca("loc_dialogue_tester_page_2"));
    ASSERT_TRUE(TapUi(kDialogue + "CloseButton"));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Count<DialogueWindowBehaviour>(), 0);
    ASSERT_TRUE(Wait(0.5));
    ASSERT_TRUE(TapWorld(kTester));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(TextOf(kDialogue + "BodyView/Column/Body"), Loca("loc_dialogue_tester"));
    EXPECT_TRUE(Active(kDialogue + "NextButton"));
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "[event] OnDialogueEnded (no listeners)"), 1) << events.size();
    EXPECT_EQ(std::count(events.begin(), events.end(), "[event] OnDialogueStarted \"loc_dialogue_tester\""), 1);
}

// Who speaks each page: the speaker list's entry, the point's character where the list has none.
TEST(DialoguePages, GiveEachPageTheListedSpeakerOrThePointsCharacter) {
    const std::vector<std::string> ids = {"d", "d_page_2", "d_page_3"};
    const struct {
        std::vector<std::string> speakers;
        std::string point;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, "zora", {"zora", "zora", "zora"}},                       // no list: the point speaks
        {{"zora", "mara", "zora"}, "", {"zora", "mara", "zora"}},     // the list names them all
        {{"zora", "mara"}, "ilja", {"zora", "mara", "ilja"}},         // a short list: the point goes on
        {{"a", "b", "c", "d"}, "", {"a", "b", "c"}},                  // a long list: extra names unused
        {{}, "", {"", "", ""}},                                       // nobody: no name, no portrait
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const DialoguePage& page : DialoguePages::Build(ids, c.speakers, c.point)) got.push_back(page.CharacterId);
        EXPECT_EQ(got, c.expected);
    }
    // The pages run up to the first id missing; a later one after a gap is not reached.
    const std::vector<std::string> table = {"d", "d_page_2", "d_page_4"};
    const auto has = [&](const std::string& id) { return std::find(table.begin(), table.end(), id) != table.end(); };
    EXPECT_EQ(DialoguePages::PageIds("d", has), (std::vector<std::string>{"d", "d_page_2"}));
    EXPECT_EQ(DialoguePages::PageIds("x", has), std::vector<std::string>{"x"}) << "the first page is always there";
}
