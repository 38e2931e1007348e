// The player's own settings of this game (the music and effects volumes, the reading and motion
// settings; more keys join them),
// kept apart from the profile, whose format stays as it is: `player-settings.json` in the data
// folder, one JSON object with a "version". The file is read with the capped reader; a file
// that cannot be understood is moved aside (".corrupt-<time>", one log line) and the defaults
// hold; keys this game does not know are written back as they were, so a newer game's
// settings survive a run of an older one. Writes are atomic, and in the browser they reach the
// page's storage like the profile does.
//
// To add a setting: an accessor pair over Int/Bool below with its key, default and range.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

namespace yandrel {

class PlayerSettings {
public:
    static constexpr const char* FILE_NAME = "player-settings.json";
    static constexpr int VERSION = 1;

    // The settings of this run, read from the data folder on first use.
    static PlayerSettings& Shared();
    // Forgets them (the end of a run); the next Shared() reads the file again.
    static void ReleaseShared();

    // Reads `folder`/player-settings.json; the defaults when there is none or it is damaged.
    static PlayerSettings Load(const std::string& folder);
    // Writes the file atomically; false (with one log line) when that fails.
    bool Save() const;

    // Volumes in percent, 0 to 100.
    int MusicVolume() const { return Int("musicVolume", 100, 0, 100); }
    void SetMusicVolume(int percent) { SetInt("musicVolume", percent, 0, 100); }
    int EffectsVolume() const { return Int("effectsVolume", 100, 0, 100); }
    void SetEffectsVolume(int percent) { SetInt("effectsVolume", percent, 0, 100); }

    // ---- keys
    // The keys of each action (KeyBindings' JSON object); empty when none were chosen.
    std::string KeyBindingsJson() const;
    void SetKeyBindingsJson(const std::string& json);
    // How texts are shown. Every text and the boxes that hold it are scaled by TextScale().
    enum class TextSize { Normal, Large, Larger };
    TextSize GetTextSize() const;
    void SetTextSize(TextSize size);
    static float TextScaleOf(TextSize size);
    float TextScale() const { return TextScaleOf(GetTextSize()); }
    enum class ReadingFont { DejaVuSans, OpenDyslexic };
    ReadingFont GetReadingFont() const;
    void SetReadingFont(ReadingFont font);
    // 1.0 or 1.5 times the font's own line height.
    float LineSpacing() const;
    void SetLineSpacing(float spacing);
    // Opaque plates behind every text and outlines on whatever can be pressed.
    bool HighContrast() const { return Bool("highContrast", PlatformPrefersContrast()); }
    void SetHighContrast(bool on) { SetBool("highContrast", on); }
    // Window scales and slides take no time, fades at most 0.15 s.
    bool ReducedMotion() const { return Bool("reducedMotion", PlatformPrefersReducedMotion()); }
    void SetReducedMotion(bool on) { SetBool("reducedMotion", on); }
    // How long a text that goes away by itself stays (the level's information text, a comics
    // slide when the comics advance on their own).
    enum class ReadingTime { AsDesigned, Longer, UntilTap };
    ReadingTime GetReadingTime() const;
    void SetReadingTime(ReadingTime time);
    // The seconds a text of `words` words stays when it was designed to stay `designed`;
    // below 0 for "until I tap".
    float ReadingSeconds(float designed, int words) const;
    static constexpr float SECONDS_PER_WORD = 0.25f;
    // Texts read aloud (the speech itself is another part of the game; this is the switch).
    bool SpokenText() const { return Bool("spokenText", false); }
    void SetSpokenText(bool on) { SetBool("spokenText", on); }
    // A comics moves to its next slide by itself after the reading time.
    bool ComicsAutoAdvance() const { return Bool("comicsAutoAdvance", false); }
    void SetComicsAutoAdvance(bool on) { SetBool("comicsAutoAdvance", on); }

    // Puts the reading and motion settings into effect for every text, tween and animation.
    // In the browser the reading font comes in a content pack of its own, asked for only when
    // chosen; until it is here the interface font stands in and ReadingFontPending() is true.
    void Apply() const;
    static bool ReadingFontPending();
    // Applies the shared settings again once the reading font's pack has come (every frame).
    static void ApplyWhenReadingFontArrives();
    static constexpr const char* OPEN_DYSLEXIC_PACK = "font-opendyslexic";
    // Back to how texts and motion are authored (the end of a run).
    static void ResetApplied();
    // The file of the reading font in the build's assets.
    static constexpr const char* OPEN_DYSLEXIC_FILE = "OpenDyslexic-Regular.otf";
    // Words in a text, for the reading time.
    static int WordCount(const std::string& text);

    // What the browser says the player asked of every site (prefers-reduced-motion,
    // prefers-contrast: more); false natively. They are the defaults of the two settings.
    static bool PlatformPrefersReducedMotion();
    static bool PlatformPrefersContrast();

    // A whole number or a flag by key: `fallback` when absent or of another kind, clamped.
    int Int(const std::string& key, int fallback, int min, int max) const;
    void SetInt(const std::string& key, int value, int min, int max);
    bool Bool(const std::string& key, bool fallback) const;
    void SetBool(const std::string& key, bool value);
    // A string by key: `fallback` when absent, of another kind or not one of `allowed`.
    std::string String(const std::string& key, const std::string& fallback,
                       std::initializer_list<const char*> allowed) const;
    void SetString(const std::string& key, const std::string& value);

    // Every key but "version", each value as its JSON text; a save code carries them whole.
    const std::map<std::string, std::string>& Values() const { return values_; }
    void ReplaceValues(std::map<std::string, std::string> values) { values_ = std::move(values); }

    const std::string& path() const { return path_; }

private:
    std::string path_;
    // Every key of the object but "version", each value as its JSON text.
    std::map<std::string, std::string> values_;
};

}  // namespace yandrel
