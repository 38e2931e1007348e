/*
 * Works out where each text id is shown and whether a wording fits there. The TextViews
 * constructor installs its own platform, builds and lays out the scenes and templates, and records
 * views by text id: Collect takes authored ids and level information texts, then CollectPatterns
 * adds the ids that code fills in. The recorded views point into the trees kept in roots_, so they
 * are valid only as long as the TextViews object. Overflow and LongestLength then write trial
 * wordings into those same live texts and measure them, so a text keeps the last wording tried.
 */
#include "tools/yandrel-content/TextLayoutCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/app/Application.h"
#include "engine/ui/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutReport.h"
#include "engine/ui/UiSystem.h"
#include "game/comics/SlideshowPlayerBehaviour.h"
#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/CreditsWindowBehaviour.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/interaction/CharacterList.h"
#include "game/interaction/DialoguePages.h"
#include "game/loca/LevelInfoPureTextBehaviour.h"
#include "game/loca/LevelInfoTextBehaviour.h"
#include "game/loca/LocaBehaviour.h"
#include "game/story/LevelIdParser.h"
#include "game/story/StoryExtensions.h"
#include "tools/yandrel-content/Roads.h"
#include "tools/yandrel-content/Story.h"

namespace fs = std::filesystem;

namespace yandrel::tools {
namespace {

// Local to this file through the unnamed namespace. A function with the same name and signature is
// declared in TextIdCheck.h; with that header included here, the unqualified calls below would be
// ambiguous.
std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    const fs::path root = engine::Content::Root();
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Fixes the order in which templates are built, and so the order of the views listed under an
    // id.
    std::sort(files.begin(), files.end());
    return files;
}

// Turns "scenes/Load.json" into "scenes/Load", the form in which built_ is keyed and in which
// prefab paths are looked up.
std::string WithoutExtension(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

// The text views that code fills, in hierarchy order: those with no authored id.
std::vector<LocaBehaviour*> CodeFilledViews(engine::SceneObject& root) {
    std::vector<LocaBehaviour*> all;
    root.GetComponentsInChildren(all, true);
    // std::erase_if keeps the order of what remains. Callers depend on it, as they take the views
    // by position: 0 for the title, 1 for the body.
    std::erase_if(all, [](const LocaBehaviour* v) { return !v->AuthoredLocaId().empty(); });
    return all;
}

// The result can be null; Add drops such a view, so callers pass it on untested.
engine::Text* TextOf(const engine::Component& c) { return c.object().GetComponent<engine::Text>(); }

// A text like `sample` of `length` code points: its words again and again, cut there.
std::string TextLike(const std::string& sample, int length) {
    // With an empty sample the loop below would produce nothing but spaces.
    const std::string words = sample.empty() ? std::string("x") : sample;
    std::string out;
    int count = 0;
    size_t i = 0;
    while (count < length) {
        // The space between repeats counts towards the length: "ab" at length 5 gives "ab ab".
        if (i >= words.size()) {
            i = 0;
            out += ' ';
            ++count;
            continue;
        }
        const size_t from = i;
        // Called only to move `i` past one whole code point, so a letter of several bytes is
        // copied complete and counts as one.
        engine::DecodeUtf8(words, i);
        out.append(words, from, i - from);
        ++count;
    }
    return out;
}

}  // namespace

TextViews::TextViews(glm::ivec2 screen)
    : platform_(screen, 1.0 / 60.0, engine::DeviceKind::Handheld),
      previousPlatform_(engine::Application::platform()) {
    // Has to come before the first tree is built, so that building and layout run under this
    // screen. The previous platform was saved above for the destructor.
    engine::Application::SetPlatform(&platform_);
    // Built trees only: what fails to build is validate's loading pass to report.
    for (const char* name : kSceneNames) {
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        if (!engine::SceneLoader::BuildScene(name, roots)) continue;
        const std::string file = "scenes/" + std::string(name) + ".json";
        for (auto& root : roots) {
            // Layout must come before Collect, because Add discards a view whose rectangle has not
            // been laid out.
            engine::UiSystem::LayoutDetached(*root);
            built_[WithoutExtension(file)].push_back(root.get());
            Collect(file, "scene " + std::string(name), *root);
            // Moving the unique_ptr hands over ownership but leaves the object where it is, so the
            // pointers just stored in built_ and views_ stay valid.
            roots_.push_back(std::move(root));
        }
    }
    for (const std::string& file : JsonFilesUnder("templates")) {
        std::string error;
        auto tpl = engine::Assets::Load<engine::Template>(file, &error);
        // A template that does not load, or does not build below, is left out without a message.
        if (!tpl) continue;
        std::vector<std::string> errors;
        std::unique_ptr<engine::SceneObject> root = engine::SceneLoader::BuildTemplate(*tpl, errors);
        if (!root) continue;
        engine::UiSystem::LayoutDetached(*root);
        const std::string name = fs::path(file).stem().string();
        // Empty for a template whose name holds no level id; it is then described as a window.
        const std::string level = LevelIdParser::Parse(name);
        Collect(file, level.empty() ? "window " + name : "level " + level, *root);
        built_[WithoutExtension(file)].push_back(root.get());
        roots_.push_back(std::move(root));
    }
    // Comes after both loops because it looks prefabs up in built_, where a question canvas or
    // window may have been added by any template.
    CollectPatterns();
}

TextViews::~TextViews() {
    // The trees are destroyed while the platform they were built under is still installed. Only
    // then is the old one put back, which must happen before platform_ itself goes away.
    roots_.clear();
    engine::Application::SetPlatform(previousPlatform_);
}

const std::vector<TextView>& TextViews::Of(const std::string& id) const {
    // Static, so that the reference returned for an unknown id stays valid after the call.
    static const std::vector<TextView> kNone;
    const auto it = views_.find(id);
    return it == views_.end() ? kNone : it->second;
}

void TextViews::Add(const std::string& id, TextView view) {
    if (!view.text) return;
    const auto* rt = view.text->object().GetComponent<engine::RectTransform>();
    if (!rt || !rt->laidOut()) return;  // not under a canvas here (a part of a bigger template)
    // Appends, so an id shown in several places keeps all its views, and a wording has to fit each
    // of them.
    views_[id].push_back(std::move(view));
}

// The views whose id is authored, and the level screen's information text.
void TextViews::Collect(const std::string& file, const std::string& kind, engine::SceneObject& root) {
    std::vector<LocaBehaviour*> views;
    root.GetComponentsInChildren(views, true);
    for (LocaBehaviour* view : views) {
        // A view without an authored id is filled by code; CollectPatterns deals with the ones it
        // knows.
        if (view->AuthoredLocaId().empty()) continue;
        Add(view->AuthoredLocaId(),
            {kind + ", " + view->object().name(), file + ": " + view->object().Path(), TextOf(*view)});
    }
    // Comes from the file name and not from the tree. Without a level id there, the information
    // views below are skipped, as no text id can be built for them.
    const std::string level = LevelIdParser::Parse(fs::path(file).stem().string());
    std::vector<LevelInfoTextBehaviour*> infos;
    root.GetComponentsInChildren(infos, true);
    for (LevelInfoTextBehaviour* info : infos) {
        if (level.empty()) continue;
        Add("loc_" + Extensions::ToLowercaseFirstLetter(level) + "_info_text",
            {kind + ", the level's information text", file + ": " + info->object().Path(), TextOf(*info)});
    }
}

// The views that code fills by the game's fixed patterns.
void TextViews::CollectPatterns() {
    std::string why;
    const std::unique_ptr<Story> story = LoadStory(why);
    // Views with authored ids are already in place by now, so without a story only the pattern
    // views are lacking.
    if (!story || !story->definitions) return;  // validate reports why
    const Definitions& d = *story->definitions;
    // Gives the first root built for a path, or null if none was. Each section below is skipped on
    // null, so one window that failed to build does not hold up the others.
    const auto builtOf = [&](const std::string& path) -> engine::SceneObject* {
        const auto it = built_.find(path);
        return it == built_.end() || it->second.empty() ? nullptr : it->second.front();
    };
    const auto fileOf = [](const std::string& path) { return path + ".json"; };

    // Decision windows: the first code-filled view takes part 1 (the title), the second part 2.
    if (engine::SceneObject* window = builtOf(d.SpawnableUiWindowDefinitions.DecisionWindowPrefab.path())) {
        const std::vector<LocaBehaviour*> parts = CodeFilledViews(*window);
        const std::string file = fileOf(d.SpawnableUiWindowDefinitions.DecisionWindowPrefab.path());
        const auto addParts = [&](const std::string& stem, const std::string& what) {
            // Bounded by the views found: a window with a single code-filled view gets part 1 and
            // no part 2.
            for (size_t k = 0; k < 2 && k < parts.size(); ++k) {
                Add(stem + "_part_" + std::to_string(k + 1),
                    {"decision window " + std::string(k == 0 ? "title" : "body") + ", " + what,
                     file + ": " + parts[k]->object().Path(), TextOf(*parts[k])});
            }
        };
        for (const auto& [path, level] : story->levels) {
            // A decision used in two levels adds the same view twice, each time with its own level
            // in the description.
            for (const DecisionPoint& point : level.points) {
                addParts("loc_" + point.decision + "_allowed", "decision " + point.decision + " available, level " + level.id);
                addParts("loc_" + point.decision + "_blocked", "decision " + point.decision + " blocked, level " + level.id);
            }
        }
        addParts(Constants::TUTORIAL_END_ID, "the tutorial's closing message");
    }
    // Dialogue windows: every page of every dialogue in the body; every character's name in the
    // speaker's view (the one text the window fills without a LocaBehaviour).
    if (engine::SceneObject* window = builtOf(d.SpawnableUiWindowDefinitions.DialogueWindowPrefab.path())) {
        const std::vector<LocaBehaviour*> body = CodeFilledViews(*window);
        std::vector<engine::Text*> texts;
        window->GetComponentsInChildren(texts, true);
        engine::Text* speaker = nullptr;
        for (engine::Text* t : texts) {
            // The first such text is kept and later ones are ignored, so the order in the window
            // decides which one is the speaker.
            if (!t->object().GetComponent<LocaBehaviour>()) speaker = speaker ? speaker : t;
        }
        const std::string file = fileOf(d.SpawnableUiWindowDefinitions.DialogueWindowPrefab.path());
        const TextTable table = LoadTextTable();
        const auto hasText = [&](const std::string& id) { return table.count(id) > 0; };
        for (const auto& [path, level] : story->levels) {
            // Leaves the level loop but not the section: the speaker's names below do not need a
            // body view.
            if (body.empty()) break;
            for (const DialoguePoint& point : level.dialogues) {
                if (point.locaId.empty()) continue;
                const std::vector<std::string> pages = DialoguePages::PageIds(point.locaId, hasText);
                for (size_t k = 0; k < pages.size(); ++k) {
                    // The pages replace one another in the same body view, so each must fit it
                    // alone. The page number is mentioned only when there is more than one.
                    Add(pages[k], {"level " + level.id + ", dialogue window (" + point.objectPath + ")" +
                                       (pages.size() > 1 ? ", page " + std::to_string(k + 1) : ""),
                                   file + ": " + body.front()->object().Path(), TextOf(*body.front())});
                }
            }
        }
        const auto cast = engine::Resources::Load<CharacterList>(Constants::CHARACTERS_PATH);
        // Without a cast file the empty vector takes its place and the loop does nothing.
        for (const CharacterList::Character& c : cast ? cast->Characters : std::vector<CharacterList::Character>{}) {
            if (speaker && !c.NameLocaId.empty())
                Add(c.NameLocaId, {"dialogue window, the speaker's name (" + c.Id + ")",
                                   file + ": " + speaker->object().Path(), speaker});
        }
    }
    // Comics: every slide in the slide text, an ending's question on its question canvas.
    if (engine::SceneObject* screen = builtOf(d.ComicsDefinitions.ComicsScreenPrefab.path())) {
        const std::vector<LocaBehaviour*> slide = CodeFilledViews(*screen);
        const auto* player = screen->GetComponentInChildren<SlideshowPlayerBehaviour>(true);
        // Chained fallbacks: no player means no question canvas, and no canvas means that `asked`
        // below is empty.
        engine::SceneObject* question = player ? builtOf(player->QuestionCanvas.path()) : nullptr;
        const std::vector<LocaBehaviour*> asked = question ? CodeFilledViews(*question) : std::vector<LocaBehaviour*>{};
        for (const auto& [id, comics] : story->comics) {
            // An unknown slide count is taken as 0, so an ending comics then has its question at
            // "_slide_1", matching the ids that the text id check asks for.
            const size_t slides = story->SlidesOf(id).value_or(0);
            for (size_t k = 1; k <= slides && !slide.empty(); ++k) {
                Add("loc_" + id + "_slide_" + std::to_string(k),
                    {"comics " + id + ", slide " + std::to_string(k),
                     fileOf(d.ComicsDefinitions.ComicsScreenPrefab.path()) + ": " + slide.front()->object().Path(),
                     TextOf(*slide.front())});
            }
            // A non-empty `asked` also proves that `player` is not null, which the lines below
            // rely on when they dereference it.
            if (id.rfind("end", 0) == 0 && !asked.empty()) {
                Add("loc_" + id + "_slide_" + std::to_string(slides + 1),
                    {"comics " + id + ", the closing question",
                     fileOf(player->QuestionCanvas.path()) + ": " + asked.front()->object().Path(), TextOf(*asked.front())});
            }
        }
    }
    // The credits: each sequence's title and text; the load screen: the saved level's text.
    for (engine::SceneObject* root : built_["scenes/Credits"]) {
        // If the scene was not built, built_[...] makes an empty entry and the loop is not
        // entered.
        const std::vector<LocaBehaviour*> views = CodeFilledViews(*root);
        // The title is taken from position 0 and the text from position 1, so both must exist.
        if (views.size() < 2) continue;
        int sequences = 0;
        for (const auto& [language, count] : CreditsWindowBehaviour::SequenceCounts()) sequences = std::max(sequences, count);
        for (int i = 1; i <= sequences; ++i) {
            const std::string n = std::to_string(i);
            Add("loc_credits_" + n + "_title", {"scene Credits, sequence " + n + " title",
                                                "scenes/Credits.json: " + views[0]->object().Path(), TextOf(*views[0])});
            Add("loc_credits_" + n + "_text", {"scene Credits, sequence " + n + " text",
                                               "scenes/Credits.json: " + views[1]->object().Path(), TextOf(*views[1])});
        }
    }
    for (engine::SceneObject* root : built_["scenes/Load"]) {
        std::vector<LevelInfoPureTextBehaviour*> infos;
        root->GetComponentsInChildren(infos, true);
        for (const LevelInfoPureTextBehaviour* info : infos) {
            // Any story level can be the saved one, so the one view is recorded under the
            // information text of each level that is not a test.
            for (const auto& [path, level] : story->levels) {
                if (level.test) continue;
                Add("loc_" + Extensions::ToLowercaseFirstLetter(level.id) + "_info_text",
                    {"scene Load, the saved level's information text",
                     "scenes/Load.json: " + info->object().Path(), TextOf(*info)});
            }
        }
    }
}

std::string TextViews::Overflow(const TextView& view, const std::string& wording, float textSize) const {
    // The method is const, yet it changes the text on show: the view holds a pointer into the
    // tree. The old wording is not put back. An empty result means that the wording fits.
    view.text->SetText(wording);
    return engine::LayoutReport::TextOverflow(*view.text, textSize);
}

int TextViews::LongestLength(const std::string& id, const std::string& sample, float textSize) const {
    const std::vector<TextView>& views = Of(id);
    // -1 tells "shown nowhere known" apart from 0, which means that not even one code point fits.
    if (views.empty()) return -1;
    const auto fits = [&](int length) {
        const std::string text = TextLike(sample, length);
        // Each view must hold the text, so the tightest one sets the length.
        return std::all_of(views.begin(), views.end(),
                           [&](const TextView& v) { return Overflow(v, text, textSize).empty(); });
    };
    // The fit grows with the length (more words never take fewer lines), so halving finds the edge.
    int lo = 0, hi = 4096;
    // 4096 is the upper limit of the search; as a result it means "at least this long".
    if (fits(hi)) return hi;
    // Throughout, `hi` is a length that failed and `lo` one that fitted, or the untested 0. From
    // 4096 the gap halves to 1 in 12 rounds: if 100 is the edge, 2048 fails, then 1024, and so on
    // until lo is 100 and hi is 101.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace yandrel::tools
