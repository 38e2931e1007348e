/*
 * Builds the chapter list from the journal, shows as many whole cards as fit, and starts the story
 * from the chosen one. Build filters and sorts the level starts, then creates one card for each,
 * followed by one for each ending. Chapter indexes and the first card indexes therefore match,
 * which Start and PlaceCards rely on. Scroll only moves `_first`; PlaceCards turns it into
 * positions, visibility and the state of the two scroll buttons. OnUpdate reads the input, fills
 * in pictures as their packs arrive and places the cards again every frame.
 */
#include "game/persistence/ChaptersWindowBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/content/Packs.h"
#include "engine/content/Registration.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/core/SceneBuildIndex.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/story/LevelIdParser.h"
#include "game/story/LevelList.h"
#include "game/story/StoryEndings.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::ChaptersWindowBehaviour)

namespace yandrel {
namespace {

using namespace journal_ui;

constexpr float kChapterHeight = 124.0f;
constexpr float kEndingHeight = 84.0f;
constexpr float kGap = 12.0f;
constexpr engine::Color kLockedCard{0xDD / 255.0f, 0xD0 / 255.0f, 0xBA / 255.0f, 1.0f};
constexpr engine::Color kNoPicture{0.85f, 0.80f, 0.71f, 1.0f};

// A rectangle stretched over its parent, `left`, `right`, `top` and `bottom` units in.
Rect Inset(float left, float right, float top, float bottom, glm::vec2 anchorMin = {0, 0},
           glm::vec2 anchorMax = {1, 1}) {
    // The pivot is the centre, so uneven margins shift it by half their difference. Inset(204, 16,
    // 12, 62) moves it 94 right and 25 up and takes 220 off the width and 74 off the height,
    // leaving a 50 high line in a 124 high card.
    return {anchorMin, anchorMax, {0.5f, 0.5f}, {(left - right) / 2.0f, (bottom - top) / 2.0f},
            {-(left + right), -(top + bottom)}};
}

// The level ids of the story's levels in the level list's order (authoring levels left out).
std::vector<std::string> StoryLevels() {
    std::string fault;
    const engine::AssetRef<LevelList> list = Extensions::LoadLevelList(fault);
    // An empty result makes Build drop every journal entry, so the window then offers no chapters.
    if (!list) {
        engine::Log::Error("ChaptersWindowBehaviour: " + fault);
        return {};
    }
    std::vector<std::string> ids;
    for (const LevelList::LevelInfo& info : list->Levels) {
        if (info.Level && !info.TestLevel) ids.push_back(LevelIdParser::Parse(info.Level.name()));
    }
    return ids;
}

// The save a chapter continues: the player's profile with that level and those decisions.
std::shared_ptr<PlayerProfileModel> SaveOf(const LevelStart& start, const PlayerProfileModel* own) {
    // Works on a copy, so setting the level and decisions does not touch the live profile. Without
    // a profile the save starts from a default one.
    auto save = own ? std::make_shared<PlayerProfileModel>(*own) : std::make_shared<PlayerProfileModel>();
    save->SavedLevelId = start.levelId;
    save->AcceptedDecisionsId = StringListData::CopyOf(start.accepted);
    // Cleared even if the copied profile had it set, to agree with Start, which begins the level
    // outside the tutorial.
    save->HasSavedInTutorial = false;
    return save;
}

// The checks a saved game passes before it is continued: a journal of another version of the
// story, or a road begun in the tutorial, may name a way a new game does not take.
bool CanStart(const LevelStart& start) {
    // Checked on a default profile, so only the level and its decisions count here. Start repeats
    // the check with the player's own profile as the base.
    const std::vector<SavedGameProblem> problems = SavedGameCheck::Check(*SaveOf(start, nullptr));
    for (const SavedGameProblem& problem : problems)
        engine::Log::Info("ChaptersWindowBehaviour: The level start " + start.levelId + " is not offered: " +
                          problem.text);
    return problems.empty();
}

}  // namespace

// Builds the window before returning, so Chapters() is already filled for the caller. The canvas
// sits on a root object of its own, and its sort order decides what it is drawn over.
ChaptersWindowBehaviour* ChaptersWindowBehaviour::Open(engine::World& world) {
    engine::SceneObject* root = world.CreateObject("ChaptersWindow", nullptr);
    root->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {720.0f, 1280.0f};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = 20;
    auto* window = root->AddComponent<ChaptersWindowBehaviour>();
    window->Build();
    return window;
}

// Looks up one text for each accepted decision and joins them with a dot. Decisions `a` and `b`
// give the texts of `loc_a_allowed_part_1` and `loc_b_allowed_part_1`. With no decisions the line
// says that this is the start of the road.
std::string ChaptersWindowBehaviour::DecisionsLine(const LevelStart& start) const {
    if (start.accepted.empty()) return Text("loc_chapters_start_of_road");
    std::string line;
    for (const std::string& id : start.accepted) {
        if (!line.empty()) line += " · ";
        line += Text("loc_" + id + "_allowed_part_1");
    }
    return line;
}

void ChaptersWindowBehaviour::Build() {
    const Journal& journal = Journal::Shared();
    const std::vector<std::string> levels = StoryLevels();
    // Position in the level list. An id that is not in it gets `levels.size()`, which the filter
    // below uses to leave out levels the story no longer has.
    const auto rank = [&levels](const std::string& id) {
        return static_cast<size_t>(std::find(levels.begin(), levels.end(), id) - levels.begin());
    };
    for (const LevelStart& start : journal.LevelStarts()) {
        // The starts are copied, and `_chapters` is not changed after Build, so the indexes held
        // by the buttons stay valid.
        if (rank(start.levelId) < levels.size() && CanStart(start)) _chapters.push_back(start);
    }
    // Levels in story order, then starts on the same level by their decisions, where a shorter
    // road comes before one that continues it: {a} before {a, b}.
    std::stable_sort(_chapters.begin(), _chapters.end(), [&rank](const LevelStart& a, const LevelStart& b) {
        if (rank(a.levelId) != rank(b.levelId)) return rank(a.levelId) < rank(b.levelId);
        return a.accepted < b.accepted;
    });
    const std::vector<std::string> endings = StoryEndings::OfStory();

    engine::SceneObject& root = object();
    engine::SceneObject* backdrop = Element(root, "Backdrop", Inset(0, 0, 0, 0));
    Plate(*backdrop, kPaper, true);
    Label(*backdrop, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-48, 64}}, Text("loc_chapters_title"), 44.0f, kInk,
          false, true);
    Label(*backdrop, "EndingsFound", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -96}, {-48, 40}},
          Journal::EndingsFoundText(journal.FoundOf(endings), endings.size()), 28.0f, kInk, false, true);
    Label(*backdrop, "Hint", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-64, 64}}, Text("loc_chapters_hint"), 24.0f,
          kMutedInk, true, true);
    // The offset and the height together leave 210 units free at the top, below the hint that ends
    // at 204, and 152 at the bottom, above the buttons that end at 116.
    engine::SceneObject* list = Element(*backdrop, "List", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, -29}, {620, -362}});
    _list = RectOf(*list);

    std::string fault;
    const engine::AssetRef<LevelList> levelList = Extensions::LoadLevelList(fault);
    // The button callbacks hold a handle instead of `this`, so a click that arrives after the
    // window is gone finds null and does nothing.
    const engine::Handle<ChaptersWindowBehaviour> self(this);
    for (size_t i = 0; i < _chapters.size(); ++i) {
        const LevelStart& start = _chapters[i];
        Card card;
        engine::Button* button = TextButton(*list, "Chapter" + std::to_string(i + 1),
                                            {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kChapterHeight}}, "", kCard, kInk,
                                            [self, i] {
                                                ChaptersWindowBehaviour* window = self.get();
                                                // Releasing a drag over a card can also count as a
                                                // click on it, so a press that scrolled the list
                                                // must not start the chapter.
                                                if (window && !window->_drag.Scrolled()) window->Start(i);
                                            });
        engine::SceneObject& o = button->object();
        // The button was made with an empty text. Its label goes, since the card draws its own
        // name and decisions.
        if (engine::SceneObject* empty = o.FindChild("Label")) world().Destroy(empty);
        engine::SceneObject* picture = Element(o, "Picture", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {176, 99}});
        card.picture = Plate(*picture, kNoPicture, false);
        if (levelList) {
            card.pictureLink = Extensions::FindScreenshot(start.levelId, *levelList);
            // On the web a level's picture comes in the level's pack.
            if (const auto level = Extensions::FindLevelWithPrefix(start.levelId, *levelList))
                card.pack = engine::Packs::OfLevel(level.name());
            // Marks the picture as still to be loaded by OnUpdate. The default is true, so ending
            // cards, which have no picture, are passed over there.
            card.pictureShown = false;
            // Only asks for the pack; OnUpdate watches its state, so opening the window does not
            // wait for it.
            if (!card.pack.empty()) engine::Packs::Request(card.pack);
        }
        const std::string nameId = Journal::LevelNameId(start.levelId);
        // Text starts at 204, 16 units right of the picture, which ends at 12 + 176 = 188. A level
        // without a localized name shows its id.
        Label(o, "Name", Inset(204, 16, 12, 62), HasText(nameId) ? Text(nameId) : start.levelId, 30.0f, kInk, false,
              false);
        Label(o, "Decisions", Inset(204, 16, 62, 8), DecisionsLine(start), 22.0f, kMutedInk, true, false);
        card.object = &o;
        _cards.push_back(std::move(card));
    }
    // Endings must be added after all the chapters, because PlaceCards tells the two kinds apart
    // by index alone. Their cards are plain plates without a click action.
    for (size_t i = 0; i < endings.size(); ++i) {
        const bool found = journal.HasFinishedEnding(endings[i]);
        engine::SceneObject* o =
            Element(*list, "Ending" + std::to_string(i + 1), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kEndingHeight}});
        Plate(*o, found ? kCard : kLockedCard, false);
        Label(*o, "Title", Inset(16, 16, 8, 8),
              found ? Text(Journal::EndingTitleId(endings[i])) : Text("loc_chapters_ending_locked"), found ? 30.0f : 24.0f,
              found ? kInk : kMutedInk, true, true);
        Card card;
        card.object = o;
        _cards.push_back(std::move(card));
    }
    TextButton(*backdrop, "BackButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 36}, {280, 80}}, Text("loc_chapters_back"),
               kGreen, kWhite, [self] {
                   if (ChaptersWindowBehaviour* window = self.get()) window->Close();
               });
    // Beside the back button: a drag or the arrow keys scroll as well.
    _earlier = TextButton(*backdrop, "EarlierButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-232, 36}, {160, 80}},
                          Text("loc_journal_earlier"),
                          kCard, kInk, [self] {
                              if (ChaptersWindowBehaviour* window = self.get()) window->Scroll(-1);
                          });
    _later = TextButton(*backdrop, "LaterButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {232, 36}, {160, 80}},
                        Text("loc_journal_later"), kCard, kInk, [self] {
                            if (ChaptersWindowBehaviour* window = self.get()) window->Scroll(1);
                        });
    PlaceCards();
}

void ChaptersWindowBehaviour::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Up)) Scroll(-1);
    if (engine::Input::GetKeyDown(engine::Key::Down)) Scroll(1);
    if (engine::RectTransform* list = _list.get()) {
        bool tapped = false;
        glm::vec2 at{0.0f};
        // Half a chapter's height, 62 units, is the drag step for one row. The tap result is not
        // used, since the cards take their clicks as buttons.
        if (const int rows = _drag.Update(*list, kChapterHeight * 0.5f, tapped, at)) Scroll(rows);
    }
    for (Card& card : _cards) {
        if (card.pictureShown) continue;
        // Waits only while the pack is loading. In any other state, or with no pack at all, the
        // load is tried.
        if (!card.pack.empty() && engine::Packs::StateOf(card.pack) == engine::Packs::State::LOADING) continue;
        // Set before the load, so each picture is tried once. If it yields nothing, the card keeps
        // its plain plate instead of loading again every frame.
        card.pictureShown = true;
        std::string error;
        const engine::AssetRef<engine::Sprite> picture = card.pictureLink.Load(&error);
        if (engine::Image* image = card.picture.get(); image && picture) {
            image->SetSprite(picture);
            // Replaces the colour of the empty plate, which was meant for a card without a
            // picture.
            image->SetColor(kWhite);
        }
    }
    // Repeated every frame because the list's height is known only after layout and can change
    // with the screen.
    PlaceCards();
}

void ChaptersWindowBehaviour::Scroll(int rows) {
    if (_cards.empty()) return;
    // The later button's active state serves as the sign that more cards follow. It is brought up
    // to date first, since a key and a drag can both scroll in one frame.
    PlaceCards();
    // No further down than where the last card shows.
    if (engine::Button* later = _later.get(); rows > 0 && later && !later->object().activeSelf()) return;
    // Computed in signed numbers so that scrolling up from 0 gives -1, clamped to 0, and does not
    // wrap round. The cards themselves move at the next PlaceCards.
    _first = static_cast<size_t>(
        std::clamp(static_cast<long>(_first) + rows, 0L, static_cast<long>(_cards.size()) - 1));
}

// Stacks the cards from the first shown down the list; those that would not fit whole are hidden.
void ChaptersWindowBehaviour::PlaceCards() {
    const engine::RectTransform* list = _list.get();
    // Before the first layout the height is unknown, so a very large room lets all the cards count
    // as fitting.
    const float room = list && list->laidOut() ? list->rectSize().y : 1.0e6f;
    float y = 0.0f;
    bool full = false;
    for (size_t i = 0; i < _cards.size(); ++i) {
        engine::SceneObject* o = _cards[i].object.get();
        if (!o) continue;
        const float h = i < _chapters.size() ? kChapterHeight : kEndingHeight;
        // The first card shows even if it is taller than the list. After one card fails to fit,
        // `full` keeps the rest hidden, so that a shorter one cannot jump the queue. With room for
        // 360 and two chapters placed, y is 272: a third chapter would end at 396 and is hidden,
        // and an ending that would end at 356 stays hidden too.
        const bool shown = i >= _first && !full && (i == _first || y + h <= room);
        if (i >= _first && !shown) full = true;
        if (o->activeSelf() != shown) o->SetActive(shown);
        if (!shown) continue;
        if (auto* rect = RectOf(*o)) rect->anchoredPosition = {0.0f, -y};
        y += h + kGap;
    }
    // Earlier shows when cards are scrolled off above, later when at least one was cut off below.
    // Both are switched only when their state changes.
    if (engine::Button* earlier = _earlier.get(); earlier && earlier->object().activeSelf() != (_first > 0))
        earlier->object().SetActive(_first > 0);
    if (engine::Button* later = _later.get(); later && later->object().activeSelf() != full) later->object().SetActive(full);
}

void ChaptersWindowBehaviour::Close() {
    // Closing twice in one frame, by button and back key for example, destroys the window once.
    if (!object().IsPendingDestroy()) world().Destroy(&object());
}

// Nothing in AppContext changes until the index and the save have passed their checks, so a false
// return leaves the menu's state as it was.
bool ChaptersWindowBehaviour::Start(size_t index) {
    if (index >= _chapters.size()) return false;
    const LevelStart& start = _chapters[index];
    const GameManager* game = world().FindFirst<GameManager>();
    // Without a manager or a loaded profile the save is built from a default profile.
    const PlayerProfileModel* own = game ? game->PlayerProfile() : nullptr;
    std::shared_ptr<PlayerProfileModel> save = SaveOf(start, own);
    // Checked again: the story files may have changed while the chapters were shown (--watch).
    const std::vector<SavedGameProblem> problems = SavedGameCheck::Check(*save);
    for (const SavedGameProblem& problem : problems)
        engine::Log::Warning("ChaptersWindowBehaviour.Start(): The chapter cannot be started: " + problem.text);
    if (!problems.empty()) return false;
    engine::Log::Info("ChaptersWindowBehaviour.Start(): Starting the story on " + start.levelId);
    // These values carry the choice into the ingame scene, so they are set before the scene load
    // is requested. The save is handed over in memory; nothing is written to disk here.
    AppContext::Load = true;
    AppContext::Tutorial = false;
    AppContext::PlayedSeconds = static_cast<double>(start.playedSeconds);
    AppContext::ContinuedSave = std::move(save);
    world().LoadScene(ToInt(SceneBuildIndex::Ingame), engine::LoadSceneMode::Single);
    return true;
}

}  // namespace yandrel
