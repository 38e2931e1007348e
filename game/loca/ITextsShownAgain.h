// A component whose view is made from what a LocaBehaviour shows (a speaker's name split off
// a dialogue line) and must be made again when the texts are shown again in a new language or
// from a reloaded table. LocaViews::ShowEveryTextAgain calls it after every view has its text.
#pragma once

namespace yandrel {

class ITextsShownAgain {
public:
    virtual ~ITextsShownAgain() = default;
    virtual void OnTextsShownAgain() = 0;
};

}  // namespace yandrel
