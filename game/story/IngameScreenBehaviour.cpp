#include "game/story/IngameScreenBehaviour.h"

#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"

namespace yandrel {

std::string IngameScreenBehaviour::SpecialParseString(std::string_view name) {
    // Also keeps index 7 in range below. "Lvl_0012" has a "2" there and keeps all 8 characters.
    if (name.size() < 8) return std::string(name);
    if (name[7] == '_') return std::string(name.substr(0, 7));
    return std::string(name.substr(0, 8));
}

std::string IngameScreenBehaviour::GetScreenName() const {
    return SpecialParseString(object().name());
}

void IngameScreenBehaviour::OnStart() { ReportStarted(); }

void IngameScreenBehaviour::ReportStarted() {
    if (_started) return;
    _started = true;
    EventAggregator::TrackEvents.OnScreenStarted.Raise(GetScreenName());
}

void IngameScreenBehaviour::Finish() {
    if (_finished) return;
    // The components of a screen start in the order of its template; one of them may end
    // the screen before the screen's own start has run.
    ReportStarted();
    _finished = true;
    const IngameScreenBehaviour* outer = finishing_;
    finishing_ = this;
    // The event's listeners are logged and skipped when they throw, so the raise returns.
    EventAggregator::OnScreenFinished.Raise();
    finishing_ = outer;
}

IngameScreenBehaviour* IngameScreenBehaviour::Of(const engine::Component& part) {
    // The outermost one: a screen template may place another screen's template inside it
    // (the tutorial level places the first level), and the screen is the copy made of the
    // outer one.
    IngameScreenBehaviour* outermost = nullptr;
    for (const engine::SceneObject* o = &part.object(); o; o = o->parent()) {
        if (auto* screen = o->GetComponent<IngameScreenBehaviour>()) outermost = screen;
    }
    return outermost;
}

void IngameScreenBehaviour::FinishScreenOf(const engine::Component& part) {
    if (IngameScreenBehaviour* screen = Of(part)) {
        screen->Finish();
        return;
    }
    const IngameScreenBehaviour* outer = finishing_;
    finishing_ = nullptr;
    EventAggregator::OnScreenFinished.Raise();
    finishing_ = outer;
}

}  // namespace yandrel
