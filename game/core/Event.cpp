/*
 * Holds the parts of the event hub that need no template: how the shared payload kinds print in a
 * trace line, and how an exception that escaped a listener is logged.
 */
#include "game/core/Event.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

namespace yandrel {

std::string TraceValue(const std::string& text) { return "\"" + text + "\""; }
std::string TraceValue(bool flag) { return flag ? "true" : "false"; }
std::string TraceValue(const engine::SceneObject& object) { return "object(" + object.Path() + ")"; }

// `listener` is null when the object that threw is not a component.
void ReportListenerError(const char* event, const engine::Component* listener, const char* what) {
    engine::Log::Error(std::string(listener ? listener->Describe() : "listener") + " handling " + event + ": " +
                       what);
}

}  // namespace yandrel
