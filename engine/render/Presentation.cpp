#include "engine/render/Presentation.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct PresentationState {
    RenderFrame frame;
    bool soundOutputWanted = false;
    // The sound device is opened once the first frame with something in it has been shown:
    // opening it (the system's sound server, or the probing of cards that are not there)
    // would otherwise hold back the first screen. Until then sound is mixed silently.
    Platform* soundOutputPending = nullptr;
    bool contentShown = false;
    // The last frame was laid out but not drawn.
    bool skipped = false;
};

PresentationState& S() {
    static PresentationState state;
    return state;
}

void OpenSoundOutput(Platform& platform) {
    std::string note;
    auto device = platform.OpenSoundOutput(note);
    if (!device) {
        Log::Warning("Audio: OpenAL offers no device" + (note.empty() ? std::string() : " (" + note + ")") +
                     "; sound is silent");
        return;
    }
    if (!note.empty()) {
        Log::Warning("Audio: " + note + "; sound goes to " + device->description());
    } else {
        Log::Info("Audio: " + device->description());
    }
    AudioSystem::SetDevice(std::move(device));
}

void InstallAudio(Platform& platform) {
    PresentationState& s = S();
    const bool wantOutput = platform.WantsSoundOutput();
    // One device serves every world of the process unless a real output is wanted now.
    if (AudioSystem::device() && (!wantOutput || s.soundOutputWanted)) return;
    s.soundOutputWanted = wantOutput;
    // A backend without sound (headless) starts no sound library at all: sources keep
    // their place in their clips and end on time all the same.
    AudioSystem::SetDevice(std::make_unique<SilentAudioDevice>());
    s.soundOutputPending = wantOutput ? &platform : nullptr;
    s.contentShown = false;
}

// After the frame that shows the first screen has been presented (the Render phase of the
// frame after it), the sound device takes over from the silent one.
void OpenPendingSoundOutput(Platform& platform) {
    PresentationState& s = S();
    if (s.soundOutputPending != &platform || !s.contentShown) return;
    s.soundOutputPending = nullptr;
    OpenSoundOutput(platform);
}

}  // namespace

const RenderFrame& LastRenderFrame() {
    return S().frame;
}

void DrawSkippedFrame(Platform& platform) {
    PresentationState& s = S();
    if (!s.skipped) return;
    s.skipped = false;
    if (RenderDevice* renderer = platform.Renderer()) renderer->Render(s.frame);
}

void InstallPresentation(World& world, Platform& platform) {
    UiSystem::Reset();
    Tweens::KillAll();
    InstallAudio(platform);
    Platform* p = &platform;
    world.AddPhaseHook(FramePhase::UiEvents, [&world] { UiSystem::ProcessEvents(world); });
    world.AddPhaseHook(FramePhase::Animation, [] {
        Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        Animator::UpdateAll(Time::DeltaTime());
    });
    world.AddPhaseHook(FramePhase::Render, [&world, p] {
        RenderFrame& frame = S().frame;
        frame.Clear();
        frame.screen = p->ScreenSize();
        CollectWorldDraws(world, frame);
        UiSystem::BuildDrawList(world, frame);
        OpenPendingSoundOutput(*p);
        AudioSystem::Update(Time::UnscaledDeltaTime());
        S().skipped = !p->Drawing();
        if (S().skipped) return;
        if (RenderDevice* renderer = p->Renderer()) {
            renderer->Render(frame);
            // The platform presents a frame once one has something in it (the renderer's
            // hasDrawnContent), so the next frame's Render phase comes after it was shown.
            S().contentShown = S().contentShown || !frame.passes.empty() || !frame.ui.empty();
        }
    });
}

}  // namespace engine
