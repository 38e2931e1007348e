// The donation screen after the end of the story: a button that opens the donation page (its
// address is the text "loc_donate_web_url", so every language can have its own) and a
// button back to the main menu. The ending's sounds stop as the screen opens.
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

namespace yandrel {

class DonateScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    static constexpr const char* DONATE_URL_LOCA_ID = "loc_donate_web_url";

    const std::string& DonateUrl() const { return _donateUrl; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void NavigateToMainMenu();
    void NavigateToDonateWebPage();

    engine::Handle<engine::Button> _donateButton;
    engine::Handle<engine::Button> _skipButton;
    std::string _donateUrl;
};

}  // namespace yandrel
