#include "game/loca/SpokenTextBehaviour.h"

#include <array>
#include <utility>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PageMirror.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/loca/LocaDefinitions.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/PlayerSettings.h"

YANDREL_REGISTER_COMPONENT(yandrel::SpokenTextBehaviour)
YANDREL_REGISTER_COMPONENT(yandrel::SpokenTextHintBehaviour)

namespace yandrel {
namespace {

std::string Text(const char* locaId) {
    LocaManager* texts = AppContext::LocaManager.get();
    return texts ? texts->Get(locaId) : std::string();
}

}  // namespace

const char* SpokenTextBehaviour::ScreenNameId(const std::string& sceneName) {
    static constexpr std::array<std::pair<const char*, const char*>, 6> kNames = {{
        {"Gdpr", "loc_gdpr_title"},
        {"MainMenu", "loc_screen_main_menu"},
        {"Settings", "loc_settings_title"},
        {"Load", "loc_load_title"},
        {"Credits", "loc_screen_credits"},
        {"Donate", "loc_donate_title"},
    }};
    for (const auto& [scene, id] : kNames)
        if (sceneName == scene) return id;
    return nullptr;
}

const char* SpokenTextBehaviour::ButtonNameId(const std::string& objectName) {
    static constexpr std::array<std::pair<const char*, const char*>, 8> kNames = {{
        {"CloseButton", "loc_button_close"},
        {"PauseButton", "loc_button_pause"},
        {"SoundButton", "loc_button_sound"},
        {"PlayButton", "loc_button_next"},
        {"LoadButton", "loc_load_title"},
        {"Slovak", "loc_language_slovak"},
        {"Czech", "loc_language_czech"},
        {"English", "loc_language_english"},
    }};
    for (const auto& [name, id] : kNames)
        if (objectName == name) return id;
    return nullptr;
}

void SpokenTextBehaviour::OnStart() {
    engine::SetButtonNamer([](const engine::Button& button) {
        const char* id = ButtonNameId(button.object().name());
        return id ? Text(id) : std::string();
    });
    // A blind player's desktop runs a screen reader: the game speaks from its first screen. A
    // headless run has no desktop and no sound, and asks nothing (nor maps libdbus).
    const engine::Platform* platform = engine::Application::platform();
    if (!platform || std::string_view(platform->BackendName()) == "headless") return;
    std::string why;
    if (engine::ScreenReaderRunning(why)) {
        engine::Log::Info("A screen reader is running (" + why + "): spoken text is on");
        SpokenText::SetEnabled(true);
    }
}

void SpokenTextBehaviour::OnUpdate() {
    Announcer::Update();
    // The page's buttons follow the canvas's (in the browser; natively this does nothing).
    engine::MirrorButtonsInPage();
    if (engine::Input::GetKeyDown(engine::Key::F2)) Toggle();
    const engine::Scene* scene = world().activeScene();
    if (scene != _announcedScene || (scene && scene->name() != _announcedSceneName)) {
        _announcedScene = scene;
        _announcedSceneName = scene ? scene->name() : std::string();
        if (const char* id = scene ? ScreenNameId(scene->name()) : nullptr) Announcer::Say(Text(id));
    }
    if (_noticeLeft > 0.0f) {
        _noticeLeft -= engine::Time::UnscaledDeltaTime();
        if (_noticeLeft <= 0.0f)
            if (engine::SceneObject* notice = _notice.get()) world().Destroy(notice);
    }
}

// F2's choice is the player's setting from then on, kept in the settings file.
void SpokenTextBehaviour::Toggle() {
    PlayerSettings& settings = PlayerSettings::Shared();
    if (SpokenText::Enabled()) {
        // Said before the voice goes quiet, and let finish.
        Announcer::Say(Text(OFF_ID));
        SpokenText::SetEnabled(false);
        settings.SetSpokenText(false);
        settings.Save();
        settings.Apply();
        return;
    }
    if (SpokenText::SetEnabled(true)) {
        Announcer::Say(Text(ON_ID));
        settings.SetSpokenText(true);
        settings.Save();
        settings.Apply();
        return;
    }
    Announcer::Say(Text(UNAVAILABLE_ID));
    ShowUnavailableNotice();
}

void SpokenTextBehaviour::ShowUnavailableNotice() {
    if (_notice.get()) {
        _noticeLeft = NOTICE_SECONDS;
        return;
    }
    std::string error;
    const engine::AssetRef<engine::Template> notice =
        engine::Assets::Load<engine::Template>(NOTICE_TEMPLATE, &error);
    if (!notice) {
        engine::Log::Error("SpokenTextBehaviour: the notice cannot be shown: " + error);
        return;
    }
    // Under the app's object, so a screen change in its time does not take it away.
    _notice = engine::Instantiate(world(), notice, &object());
    _noticeLeft = NOTICE_SECONDS;
}

void SpokenTextHintBehaviour::OnStart() {
    std::string line;
    for (const char* code : {"SK", "CZ", "EN"}) {
        LocaDefinitions texts;
        if (!texts.LoadLanguage(code, false)) continue;
        const LocaTable& table = *texts.StaticLoca();
        const auto shown = table.find(HINT_ID);
        const auto said = table.find(SPOKEN_HINT_ID);
        if (shown == table.end() || said == table.end()) {
            engine::Log::Error(std::string("SpokenTextHintBehaviour: the texts lack ") + HINT_ID + " or " +
                               SPOKEN_HINT_ID + " in " + code);
            continue;
        }
        if (!line.empty()) line += "   ";
        line += shown->second;
        _toSay.emplace_back(LocaDefinitions::VoiceOf(code), said->second);
    }
    if (engine::Text* view = object().GetComponent<engine::Text>()) view->SetText(line);
}

void SpokenTextHintBehaviour::OnUpdate() {
    if (_toSay.empty()) return;
    _waited += engine::Time::UnscaledDeltaTime();
    if (_waited < SAY_AFTER_SECONDS) return;
    // Said even while spoken text is off: it tells a player who cannot see how to turn it on.
    // Turned on before this (F2 at once), the sentences follow what F2 said.
    for (const auto& [voice, sentence] : _toSay) Announcer::SayAloudQueued(voice, sentence);
    _toSay.clear();
}

}  // namespace yandrel
