// Base of every in-game screen (level screens, comics screens). Before its first frame a
// screen reports its screen name to analytics, and a screen that finishes before that (a
// comics without slides ends in the first frame of its slideshow, which may come first)
// reports it on finishing, so every screen's start comes before its end. A screen announces
// its end with Finish(),
// which raises OnScreenFinished once per screen and lets the screen manager tell whose end
// it hears, so that a late or stray finish cannot end the screen after it.
#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"

namespace yandrel {

class IngameScreenBehaviour : public engine::Component {
public:
    // The screen's object name cut to at most 8 characters: whole when shorter, the first 7
    // when the 8th is "_" ("Lvl_001_x" -> "Lvl_001"), else the first 8.
    std::string GetScreenName() const;
    static std::string SpecialParseString(std::string_view name);

    // Raises OnScreenFinished for this screen; later calls do nothing.
    void Finish();
    bool IsFinished() const { return _finished; }
    // Whether the screen has reported its start.
    bool HasStarted() const { return _started; }
    // This screen was made again in place of one that had reported its start (content
    // reloaded while the game runs): it is the same screen, so it reports no start of its own.
    void ContinueStartedScreen() { _started = true; }

    // The screen whose Finish() is raising OnScreenFinished right now; null during a raise
    // that does not come from a screen.
    static const IngameScreenBehaviour* Finishing() { return finishing_; }
    // The screen `part` belongs to: the outermost one on its own object or an ancestor; null
    // outside screens.
    static IngameScreenBehaviour* Of(const engine::Component& part);
    // Finishes the screen that `part` belongs to; outside a screen it raises the event
    // without a screen, which no screen manager acts on.
    static void FinishScreenOf(const engine::Component& part);

protected:
    IngameScreenBehaviour() = default;
    void OnStart() override;

private:
    // Raises OnScreenStarted the first time it is called.
    void ReportStarted();

    bool _started = false;
    bool _finished = false;
    // Main thread only; a nested finish restores the outer one when it returns.
    static inline const IngameScreenBehaviour* finishing_ = nullptr;
};

}  // namespace yandrel
