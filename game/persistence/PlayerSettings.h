// The player's own settings of this game (the music and effects volumes; more keys join them),
// kept apart from the profile, whose format stays as it is: `player-settings.json` in the data
// folder, one JSON object with a "version". The file is read with the capped reader; a file
// that cannot be understood is moved aside (".corrupt-<time>", one log line) and the defaults
// hold; keys this game does not know are written back as they were, so a newer game's
// settings survive a run of an older one. Writes are atomic, and in the browser they reach the
// page's storage like the profile does.
//
// To add a setting: an accessor pair over Int/Bool below with its key, default and range.
#pragma once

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

    // A whole number or a flag by key: `fallback` when absent or of another kind, clamped.
    int Int(const std::string& key, int fallback, int min, int max) const;
    void SetInt(const std::string& key, int value, int min, int max);
    bool Bool(const std::string& key, bool fallback) const;
    void SetBool(const std::string& key, bool value);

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
