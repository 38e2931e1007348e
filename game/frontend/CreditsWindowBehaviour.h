// The credits: numbered sequences (a title, a body text and a picture each), as many as the
// chosen language has. Holding any key, mouse button or finger advances one sequence each
// time more than CREDITS_CHANGE_COOLDOWN seconds of frame time have passed since the last
// change, so a held press does not race through them; after the last one, or on Escape, the
// main menu follows. A sequence without its picture shows its texts and no image. On the web
// the pictures come in the credits' content pack (scene-Credits), asked for when the credits
// start: until it is here the texts show alone, and the picture follows when it comes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "engine/render/Texture.h"
#include "game/loca/Language.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class LocaBehaviour;

class CreditsWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // The back key leaves for the main menu.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    CreditsWindowBehaviour();
    // The number of credits sequences in each language (the content tools check their texts).
    static std::map<Language, int> SequenceCounts();

    static constexpr float CREDITS_CHANGE_COOLDOWN = 0.2f;

    int SequencePlayedIndex() const { return _sequencePlayedIndex; }
    int NumCreditsSequencies() const { return _numCreditsSequencies; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::string _titleLocaIdSuffix() const { return std::to_string(_sequencePlayedIndex) + "_title"; }
    std::string _textLocaIdSuffix() const { return std::to_string(_sequencePlayedIndex) + "_text"; }
    void UpdateSlideImage();
    void UpdateLocaInTextViews();
    // The sprite named "loc_credits_<sequence>_sprite_<language code>", or an empty one.
    engine::AssetRef<engine::Sprite> FindSlideSpriteByIndex() const;
    void ApplyLocaTo(LocaBehaviour* textView, const std::string& locaIdSuffix);
    bool HasAllCreditsBeenShown() const { return _numCreditsSequencies < _sequencePlayedIndex; }
    void ReturnToMainMenu();
    static bool IsAnyPressHeld();

    engine::Handle<LocaBehaviour> _textTitle;
    engine::Handle<LocaBehaviour> _textView;
    engine::Handle<engine::SceneObject> _spriteBackground;
    std::vector<engine::AssetLink<engine::Sprite>> _screenSpriteList;
    bool _awaitingPictures = false;  // the pack of the pictures is on its way
    Language _language = Language::Slovak;
    std::map<Language, int> _numCreditsSequenciesLanguage;
    int _numCreditsSequencies = 0;
    int _sequencePlayedIndex = 1;
    float _lastChangeTime = 0.0f;
    // Escape on the last sequence would otherwise ask for the main menu twice in one frame.
    bool _isReturning = false;
};

}  // namespace yandrel
