// Where an authored component sits in its scene file, as "file: /objects/0/components/2",
// the form of every content error, so that a message about an authored value points at the
// place an author edits.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace yandrel {

// The JSON path of `component` in the file whose root objects are `roots` (the roots of a
// loaded scene, or those a scene file was built into); empty when it is not below them.
std::string JsonPathOf(const engine::Component& component,
                       const std::vector<std::unique_ptr<engine::SceneObject>>& roots);

// "file: /objects/i/children/j/components/k" of a component of a loaded scene.
std::string AuthoredLocationOf(const engine::Component& component);

}  // namespace yandrel
