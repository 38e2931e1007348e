// The walkable area of one level, on the level's root object. It is built from the root's
// descendants when the surface is first enabled (that is, when the level is created), and
// again whenever Build() is called; later changes to the level are not seen until then.
#pragma once

#include "engine/content/Registry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/Component.h"

namespace engine {

class NavMeshSurface : public Component {
    YANDREL_REFLECT
public:
    // Below 0: taken from the first agent among the root's descendants (0.5 and 2 without one).
    float agentRadius = -1.0f;
    float agentHeight = -1.0f;
    float cellSize = 0.25f;

    void Build();
    NavMesh& mesh() { return mesh_; }
    const NavMesh& mesh() const { return mesh_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavMesh mesh_;
    bool built_ = false;
};

}  // namespace engine
