// Fills the text view on its own scene object from the text table: before its first frame
// with the authored text id, or at once with a text id another component gives it (a
// window, a slide, the level information text). It applies a text once; a changed text table
// shows when the view is made again, or at once through LocaViews::ShowEveryTextAgain.
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace yandrel {

class LocaBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    // The write-only LocaId: shows that text id's text now. The authored _locaId stays.
    void SetLocaId(const std::string& locaId);
    // The text id set when the scene was authored; empty when another component sets it.
    const std::string& AuthoredLocaId() const { return _locaId; }
    // The text id shown last; empty while the view shows nothing from the table.
    const std::string& ShownLocaId() const { return _shownLocaId; }
    // Looks the text id shown last up again, for a text table that has changed since.
    void ShowAgain();
    // The text its view shows now (empty without a view), for what is read aloud.
    std::string ShownText() const;

protected:
    // Shows _locaId when one is authored; otherwise the view waits for SetLocaId.
    void OnStart() override;

private:
    void Apply(const std::string& locaId);
    bool IsLocaIdFilledManually() const { return !_locaId.empty(); }

    std::string _locaId;
    std::string _shownLocaId;
};

}  // namespace yandrel
