// Hooks the presentation modules into a world's frame: UI events (UiEvents phase, unscaled
// time), tweens and animation controllers (Animation phase, game time), and in the Render
// phase the frame's draw list, sound, and drawing on the platform's renderer when it has
// one. On a headless platform everything but the drawing runs, with sound mixed silently.
#pragma once

namespace engine {

class World;
class Platform;
struct RenderFrame;

void InstallPresentation(World& world, Platform& platform);

// The draw list built by the last Render phase.
const RenderFrame& LastRenderFrame();
// Draws the last laid-out frame when its drawing was skipped (Platform::SetDrawing), so that
// a screenshot reads the current picture.
void DrawSkippedFrame(Platform& platform);

}  // namespace engine
