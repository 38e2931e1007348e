// Builds object trees from content: scene files (content/scenes/<Name>.json, a list of root
// objects) and templates (one root object), and instantiates templates into the world.
// Content faults are logged with file and JSON path; the rest of the tree is still built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/SceneObject.h"

namespace engine {

class Scene;
class World;

class SceneLoader {
public:
    // The content path of a scene by name ("Init" -> "scenes/Init").
    static std::string ScenePath(const std::string& sceneName);
    // Builds the detached roots of a scene file. False when the file is missing or is not a
    // scene at all; field-level faults are logged and skipped.
    static bool BuildScene(const std::string& sceneName, std::vector<std::unique_ptr<SceneObject>>& roots);
    // Builds a detached copy of a template (named like the template) with `errors` collected.
    static std::unique_ptr<SceneObject> BuildTemplate(const Template& tpl, std::vector<std::string>& errors);
};

// Copies a template into `world` under `parent` (which must be in that world) or into its
// active scene; the copy is named "<template name>(Clone)" and its creation and enabling
// steps run inside the call.
SceneObject* Instantiate(World& world, const Template& tpl, SceneObject* parent = nullptr);
SceneObject* Instantiate(World& world, const AssetRef<Template>& tpl, SceneObject* parent = nullptr);

}  // namespace engine
