/*
 * Offers the crash report of the last run and carries out the player's answer.
 * CrashReportOfferBehaviour makes the window at screen start if a report is pending. The window
 * then moves from the offer panel to the saved panel through Save, or goes straight to Close.
 * Whether the offer panel is active tells OnUpdate and OnBackKey which of the two steps is
 * showing, and _closed makes closing a one-time act.
 */
#include "game/frontend/CrashReportWindowBehaviour.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/platform/RunRecording.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FrontendHelpers.h"

YANDREL_REGISTER_COMPONENT(yandrel::CrashReportWindowBehaviour, YFIELD(_saveButton), YFIELD(_notNowButton),
                           YFIELD(_okButton), YFIELD(_offerPanel), YFIELD(_savedPanel), YFIELD(_savedMessage),
                           YFIELD(_failedMessage), YFIELD(_pathText))
YANDREL_REGISTER_COMPONENT(yandrel::CrashReportOfferBehaviour, YFIELD(_window))

namespace yandrel {
namespace {

// Long enough for a line of the path text at its size in the window.
constexpr size_t kPathLineLength = 42;

}  // namespace

// Each piece starts at a "/" and runs up to the next one, and moves to a new line when it would
// overrun the current one. With lineLength 10, "/home/user/reports/a.zip" becomes "/home/user",
// "/reports" and "/a.zip". A single piece longer than the limit stays whole on its own line.
std::string CrashReportWindowBehaviour::BrokenPath(const std::string& path, size_t lineLength) {
    std::string text;
    size_t lineStart = 0;
    size_t from = 0;
    while (from < path.size()) {
        // Searching from one past the start skips the piece's own "/", so each round moves
        // forward.
        size_t next = path.find('/', from + 1);
        if (next == std::string::npos) next = path.size();
        const std::string piece = path.substr(from, next - from);
        // The first test prevents an empty line when the very first piece is already too long.
        if (text.size() > lineStart && text.size() - lineStart + piece.size() > lineLength) {
            text += '\n';
            lineStart = text.size();
        }
        text += piece;
        from = next;
    }
    return text;
}

void CrashReportWindowBehaviour::OnStart() {
    FrontendHelpers::AddClickSound(world(), {_saveButton.get(), _notNowButton.get(), _okButton.get()},
                                   "CrashReportWindowBehaviour.Start()");
    const engine::Handle<CrashReportWindowBehaviour> self(this);
    // The handlers capture nothing, so they convert to plain function pointers; each listener
    // keeps its own copy of the handle.
    const auto on = [&self](engine::Handle<engine::Button>& button,
                            void (*handler)(CrashReportWindowBehaviour&)) {
        if (engine::Button* b = button.get()) {
            b->onClick.AddListener([self, handler] {
                if (CrashReportWindowBehaviour* window = self.get()) handler(*window);
            });
        }
    };
    on(_saveButton, [](CrashReportWindowBehaviour& w) { w.Save(); });
    on(_notNowButton, [](CrashReportWindowBehaviour& w) { w.Close(true); });
    on(_okButton, [](CrashReportWindowBehaviour& w) { w.Close(false); });
    if (engine::SceneObject* saved = _savedPanel.get()) saved->SetActive(false);
}

// Checks only while the offer panel is active. After Save that panel is hidden, so the result
// stays up until the player closes it.
void CrashReportWindowBehaviour::OnUpdate() {
    const engine::SceneObject* offer = _offerPanel.get();
    // The report was answered elsewhere (a script's save-report): nothing is left to offer.
    if (!_closed && offer && offer->activeSelf() && !engine::RunRecording::CrashReportPending()) Close(false);
}

void CrashReportWindowBehaviour::OnBackKey() {
    const engine::SceneObject* offer = _offerPanel.get();
    // Back lets the report go only while it is still being offered; on the saved panel it acts
    // like OK.
    Close(offer && offer->activeSelf());
}

void CrashReportWindowBehaviour::OnDestroy() {
    _closed = true;
    for (auto* button : {&_saveButton, &_notNowButton, &_okButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

void CrashReportWindowBehaviour::Save() {
    std::string path;
    std::string error;
    const bool saved = engine::RunRecording::SaveCrashReport(path, error);
    if (!saved) engine::Log::Error("CrashReportWindowBehaviour.Save(): " + error);
    // A failed save also leaves the offer and shows the saved panel, with the failure message and
    // an empty path.
    if (engine::SceneObject* offer = _offerPanel.get()) offer->SetActive(false);
    if (engine::SceneObject* message = _savedMessage.get()) message->SetActive(saved);
    if (engine::SceneObject* message = _failedMessage.get()) message->SetActive(!saved);
    if (engine::Text* text = _pathText.get())
        text->SetText(saved ? BrokenPath(path, kPathLineLength) : std::string());
    if (engine::SceneObject* panel = _savedPanel.get()) panel->SetActive(true);
}

void CrashReportWindowBehaviour::Close(bool dismiss) {
    if (_closed) return;
    // Asked again here because the report may have been answered while the window was open; only a
    // pending one is dismissed.
    if (dismiss && engine::RunRecording::CrashReportPending()) {
        engine::Log::Info("CrashReportWindowBehaviour.Close(): the player let the report of the last run go");
        engine::RunRecording::DismissCrashReport();
    }
    _closed = true;
    world().Destroy(&object());
}

void CrashReportOfferBehaviour::OnStart() {
    // Checked once, at start: a screen that has already asked for another scene makes no window.
    if (!engine::RunRecording::CrashReportPending() || world().SceneLoadPending()) return;
    // Keeps a second offer from being stacked on a window that already exists.
    if (world().FindFirst<CrashReportWindowBehaviour>(true)) return;
    engine::Instantiate(world(), _window, &object());
}

}  // namespace yandrel
