// Lookups the front-end screens share: the app-wide holder and its managers from a screen.
#pragma once

#include <vector>

namespace engine {
class Button;
class World;
}  // namespace engine

namespace yandrel {

class AppContext;

class FrontendHelpers {
public:
    // The one app-wide holder among the loaded scenes; null in a world without one (a test).
    static AppContext* FindContext(const engine::World& world);
    // Adds the click sound of the app's sound manager to `buttons`, in that order; logs and
    // does nothing without a sound manager.
    static void AddClickSound(const engine::World& world, const std::vector<engine::Button*>& buttons,
                              const char* who);
    // Loads a front-end scene by its build index, replacing the loaded ones.
    static void LoadScene(engine::World& world, int buildIndex);
};

}  // namespace yandrel
