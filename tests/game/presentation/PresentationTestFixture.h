// The presentation fixture scene (a sound manager and a window with fades, scales, a button
// and an underlined heading), loaded into a headless world with the presentation installed.
#pragma once

#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "tests/PresentationFixture.h"

namespace test {

class PresentationSceneFixture : public PresentationFixture {
protected:
    PresentationSceneFixture() {
        engine::Assets::ClearCache();
        world().SetSceneList({"PresentationFixture"});
        world().SetSceneBuilder([](int, const std::string& name, auto& roots) {
            return engine::SceneLoader::BuildScene(name, roots);
        });
        world().LoadScene(0);
        world().FlushEndOfFrame();
    }
    ~PresentationSceneFixture() override { engine::Assets::ClearCache(); }

    engine::SceneObject* Find(const std::string& path) {
        auto found = world().FindByPath(path, true);
        EXPECT_EQ(found.size(), 1u) << path;
        return found.empty() ? nullptr : found[0];
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace test
