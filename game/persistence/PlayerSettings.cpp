/*
 * Keeps the player's choices as a map from key to JSON text, read from one file and written back
 * to it, and puts them into effect. Load fills the map, and the typed accessors read it through
 * Int, Bool and String, which fall back to a default when a value is absent or of the wrong kind.
 * A setter changes the map in memory: Save is needed to keep the change and Apply to make it felt.
 * Apply hands the values to the text style, the tweens, the animator and spoken text, and
 * remembers whether the reading font is still awaited and which spoken-text choice it last passed
 * on.
 */
#include "game/persistence/PlayerSettings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileReader.h"
#include "engine/files/AtomicFile.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/content/Content.h"
#include "engine/content/Packs.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextStyle.h"
#include "game/core/Announcer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's media queries: what the player asked of every site.
EM_JS(int, yandrel_prefers_reduced_motion, (), {
    return (typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches) ? 1 : 0;
});
EM_JS(int, yandrel_prefers_contrast, (), {
    return (typeof matchMedia === "function" && matchMedia("(prefers-contrast: more)").matches) ? 1 : 0;
});
#endif

namespace yandrel {
namespace {

// True while the browser is still fetching the font's pack; Apply works it out afresh and
// ApplyWhenReadingFontArrives polls it.
bool gReadingFontPending = false;
// The spoken-text setting as last applied; none before the first Apply.
std::optional<bool> gAppliedSpokenText;

// The reading font: beside the game natively, in its own content pack in the browser.
std::shared_ptr<const engine::Font> LoadReadingFont(bool& pending) {
    pending = false;
#ifdef __EMSCRIPTEN__
    // An Apply with this font chosen asks for the pack again. Pending is set for LOADING alone, so
    // any other unready state leaves the interface font in place and ends the polling.
    if (engine::Packs::Request(PlayerSettings::OPEN_DYSLEXIC_PACK) != engine::Packs::State::READY) {
        pending = engine::Packs::StateOf(PlayerSettings::OPEN_DYSLEXIC_PACK) == engine::Packs::State::LOADING;
        return nullptr;
    }
    return engine::Font::FromPath(engine::Content::Root() + "/fonts/" + PlayerSettings::OPEN_DYSLEXIC_FILE);
#else
    return engine::Font::FromAssets(PlayerSettings::OPEN_DYSLEXIC_FILE);
#endif
}

// The slot holds a pointer so that ReleaseShared can empty it and the next Shared() can load anew.
// A reference taken from Shared() dangles after that.
std::unique_ptr<PlayerSettings>& SharedSlot() {
    static std::unique_ptr<PlayerSettings> shared;
    return shared;
}

// Why the text is not settings, or empty when it is.
std::string Understand(std::string_view text, std::map<std::string, std::string>& values) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return "it is not JSON";
    if (!json.is_object()) return "it is not a JSON object";
    const auto version = json.find("version");
    // A whole number from 1 up is required; 1.0 or a quoted "1" counts as no version.
    if (version == json.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
        return "it has no version";
    // A later version may add keys but keeps the meaning of these.
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Values are held as compact JSON text whatever their kind, so a string keeps its quotes
        // and a nested object survives untouched until Save.
        if (it.key() != "version") values[it.key()] = it.value().dump();
    }
    return {};
}

}  // namespace

PlayerSettings& PlayerSettings::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<PlayerSettings>(Load(engine::PersistentDataFolder::Path()));
    return *slot;
}

void PlayerSettings::ReleaseShared() {
    SharedSlot().reset();
}

PlayerSettings PlayerSettings::Load(const std::string& folder) {
    PlayerSettings settings;
    // The path is set before anything can fail, so Save knows where to write even when the
    // defaults are returned.
    settings.path_ = folder + "/" + FILE_NAME;
    const engine::FileReader::Result read = engine::FileReader::Read(settings.path_, engine::FileKind::PLAYER_SETTINGS);
    if (read.outcome == engine::FileReader::Result::Outcome::NotFound) return settings;
    std::string why;
    if (read.Ok()) {
        why = Understand(read.text(), settings.values_);
        if (why.empty()) return settings;
        settings.values_.clear();
    } else if (read.outcome == engine::FileReader::Result::Outcome::TooLarge) {
        why = read.error;
    } else {
        // unreadable (a folder, no permission): not ours to move; the defaults hold
        engine::Log::Warning("Player settings: " + read.error + "; using the defaults");
        return settings;
    }
    // Reached for a file that was read but not understood, or that is too large. Moving it away
    // keeps its contents from being overwritten by the next Save.
    const engine::AtomicFile::MoveResult moved = engine::AtomicFile::MoveAside(settings.path_);
    engine::Log::Warning("Player settings: " + settings.path_ + " is damaged (" + why + "); " +
                         (moved.ok ? "moved it to " + moved.movedTo : "could not move it aside: " + moved.error) +
                         ", using the defaults");
    return settings;
}

bool PlayerSettings::Save() const {
    // The ordered object keeps "version" first, and the other keys follow in the map's sorted
    // order. Every stored text must be valid JSON, because it is parsed again here.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = VERSION;
    for (const auto& [key, text] : values_) json[key] = nlohmann::ordered_json::parse(text, nullptr, false);
    const std::string text = json.dump(2) + "\n";
    const engine::AtomicFile::Status status = engine::AtomicFile::Write(
        path_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!status.ok) engine::Log::Error("Player settings: " + status.error);
    return status.ok;
}

int PlayerSettings::Int(const std::string& key, int fallback, int min, int max) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const nlohmann::json value = nlohmann::json::parse(it->second, nullptr, false);
    if (!value.is_number()) return fallback;
    // The clamp works on the double, before the cast, since casting a number beyond int's range is
    // undefined. With a range of 0 to 100, a stored 1e300 gives 100, -5 gives 0 and 79.9 gives 79.
    const double number = value.get<double>();
    if (!(number == number)) return fallback;
    return static_cast<int>(std::clamp<double>(number, min, max));
}

void PlayerSettings::SetInt(const std::string& key, int value, int min, int max) {
    values_[key] = std::to_string(std::clamp(value, min, max));
}

bool PlayerSettings::Bool(const std::string& key, bool fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Comparing text is enough, as dump and SetBool both write a bare true or false. A quoted
    // "true" or a 1 gives the fallback.
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return fallback;
}

void PlayerSettings::SetBool(const std::string& key, bool value) {
    values_[key] = value ? "true" : "false";
}

// ---- keys

std::string PlayerSettings::KeyBindingsJson() const {
    const auto it = values_.find("keyBindings");
    return it == values_.end() ? std::string() : it->second;
}

void PlayerSettings::SetKeyBindingsJson(const std::string& json) {
    // Text that is not JSON is dropped and the earlier bindings stay; stored, it would spoil the
    // file Save builds.
    if (nlohmann::json::accept(json)) values_["keyBindings"] = json;
}

std::string PlayerSettings::String(const std::string& key, const std::string& fallback,
                                   std::initializer_list<const char*> allowed) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const nlohmann::json value = nlohmann::json::parse(it->second, nullptr, false);
    if (!value.is_string()) return fallback;
    const std::string text = value.get<std::string>();
    // A word not in the list reads as the fallback but stays in the map, so Save still writes it
    // back.
    for (const char* one : allowed) {
        if (text == one) return text;
    }
    return fallback;
}

void PlayerSettings::SetString(const std::string& key, const std::string& value) {
    // Dumping adds the quotes and escapes that make the text valid JSON.
    values_[key] = nlohmann::json(value).dump();
}

PlayerSettings::TextSize PlayerSettings::GetTextSize() const {
    const std::string size = String("textSize", "normal", {"normal", "large", "larger"});
    return size == "larger" ? TextSize::Larger : size == "large" ? TextSize::Large : TextSize::Normal;
}

void PlayerSettings::SetTextSize(TextSize size) {
    SetString("textSize", size == TextSize::Larger ? "larger" : size == TextSize::Large ? "large" : "normal");
}

float PlayerSettings::TextScaleOf(TextSize size) {
    return size == TextSize::Larger ? 1.5f : size == TextSize::Large ? 1.25f : 1.0f;
}

PlayerSettings::ReadingFont PlayerSettings::GetReadingFont() const {
    return String("readingFont", "dejavu-sans", {"dejavu-sans", "opendyslexic"}) == "opendyslexic"
               ? ReadingFont::OpenDyslexic
               : ReadingFont::DejaVuSans;
}

void PlayerSettings::SetReadingFont(ReadingFont font) {
    SetString("readingFont", font == ReadingFont::OpenDyslexic ? "opendyslexic" : "dejavu-sans");
}

float PlayerSettings::LineSpacing() const {
    // There are two steps: a stored 149 gives 1.0, while 200 is clamped to 150 and gives 1.5.
    return Int("lineSpacingPercent", 100, 100, 150) >= 150 ? 1.5f : 1.0f;
}

void PlayerSettings::SetLineSpacing(float spacing) {
    // Anything from the midpoint up becomes the wide step, so 1.3 stores 150 and 1.2 stores 100.
    SetInt("lineSpacingPercent", spacing >= 1.25f ? 150 : 100, 100, 150);
}

PlayerSettings::ReadingTime PlayerSettings::GetReadingTime() const {
    const std::string time = String("readingTime", "as-designed", {"as-designed", "longer", "until-tap"});
    return time == "until-tap" ? ReadingTime::UntilTap : time == "longer" ? ReadingTime::Longer : ReadingTime::AsDesigned;
}

void PlayerSettings::SetReadingTime(ReadingTime time) {
    SetString("readingTime", time == ReadingTime::UntilTap ? "until-tap"
                             : time == ReadingTime::Longer ? "longer"
                                                           : "as-designed");
}

float PlayerSettings::ReadingSeconds(float designed, int words) const {
    switch (GetReadingTime()) {
    case ReadingTime::UntilTap:
        // A marker, not a duration: callers must test for a negative value before they count down.
        return -1.0f;
    case ReadingTime::Longer:
        // The designed time is the floor. With 3 seconds designed, 20 words give 5 seconds (20
        // times 0.25), while 8 words would need 2 and so stay at 3.
        return std::max(designed, SECONDS_PER_WORD * static_cast<float>(std::max(0, words)));
    case ReadingTime::AsDesigned:
        break;
    }
    return designed;
}

void PlayerSettings::Apply() const {
    engine::TextStyle style;
    style.scale = TextScale();
    style.lineSpacing = LineSpacing();
    style.highContrast = HighContrast();
    gReadingFontPending = false;
    if (GetReadingFont() == ReadingFont::OpenDyslexic) style.font = LoadReadingFont(gReadingFontPending);
    const engine::TextStyle& now = engine::TextStyle::Current();
    if (now.scale != style.scale || now.lineSpacing != style.lineSpacing || now.highContrast != style.highContrast ||
        now.font != style.font)
        engine::TextStyle::Set(std::move(style));
    engine::Tweens::SetReducedMotion(ReducedMotion());
    engine::Animator::SetReducedMotion(ReducedMotion());
    // Spoken text follows the setting when the setting changes (or is first applied); F2 keeps
    // its choice here too, while a running screen reader turns it on for the run only.
    if (!gAppliedSpokenText || *gAppliedSpokenText != SpokenText()) {
        // An unchanged setting skips this, so a screen reader's switch for the run outlives an
        // Apply made for some other setting.
        gAppliedSpokenText = SpokenText();
        ::yandrel::SpokenText::SetEnabled(SpokenText());
    }
}

bool PlayerSettings::ReadingFontPending() {
    return gReadingFontPending;
}

// Costs one flag test while nothing is awaited. Any state but LOADING ends the wait, and Apply
// then works out the flag again.
void PlayerSettings::ApplyWhenReadingFontArrives() {
    if (gReadingFontPending && engine::Packs::StateOf(OPEN_DYSLEXIC_PACK) != engine::Packs::State::LOADING)
        Shared().Apply();
}

void PlayerSettings::ResetApplied() {
    gReadingFontPending = false;
    // Forgetting the applied value makes the next Apply pass the setting on even if it has not
    // changed.
    gAppliedSpokenText.reset();
    engine::TextStyle::Set({});
    engine::Tweens::SetReducedMotion(false);
    engine::Animator::SetReducedMotion(false);
}

int PlayerSettings::WordCount(const std::string& text) {
    int words = 0;
    bool inWord = false;
    // A word is counted where a space turns into a non-space, so runs of spaces add nothing: "one
    // two" gives 2. The bytes of multi-byte UTF-8 letters are not among the three separators and
    // do not split a word.
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

bool PlayerSettings::PlatformPrefersReducedMotion() {
#ifdef __EMSCRIPTEN__
    // Asked on every call, so a player with no stored choice follows the browser's preference; a
    // stored choice overrides it.
    return yandrel_prefers_reduced_motion() != 0;
#else
    return false;
#endif
}

bool PlayerSettings::PlatformPrefersContrast() {
#ifdef __EMSCRIPTEN__
    return yandrel_prefers_contrast() != 0;
#else
    return false;
#endif
}

}  // namespace yandrel
