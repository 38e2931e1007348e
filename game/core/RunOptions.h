// The record of one run: what it was asked to do on top of the normal start, and the fault
// it had to stop on. The app fills the options from its command line at boot (after resetting
// the record) and hands it to the app-wide holder, through which game code reads them
// (AppContext::Options()) and reports the fault (AppContext::ReportFatalFault).
#pragma once

#include <string>

namespace yandrel {

// Developers' shortcuts past the front-end screens (--new-game, --tutorial, --continue): the
// in-game scene is entered the way the main menu's start and tutorial buttons and the load
// screen's load button enter it.
enum class DevelopmentStart { None, NewGame, Tutorial, Continue };

struct RunOptions {
    // Authors' shortcut (--level): the level with this id becomes the only queued screen of
    // every in-game scene, whatever the start flags say. Empty: the normal start.
    std::string DevelopmentLevelId;
    DevelopmentStart Start = DevelopmentStart::None;
    // Translators' check (--pseudo-loc): every text in the pseudo-language (PseudoLanguage.h).
    bool PseudoLanguage = false;

    // The game stopped a scene that cannot run (its shipped content is broken) and has logged
    // why and shows it. A person keeps that screen; a scripted run ends with exit code 1 and
    // this message, since no check after it could mean anything. Empty: nothing was stopped.
    std::string FatalFault;

    // The run goes from the first scene straight into the in-game scene.
    bool SkipsFrontEnd() const { return !DevelopmentLevelId.empty() || Start != DevelopmentStart::None; }
};

}  // namespace yandrel
