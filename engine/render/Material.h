// A material: a data asset (JSON, content/.../*.json) with a colour and an optional texture.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    Color color;
    AssetRef<Sprite> texture;

    static AssetRef<Material> Make(Color color, AssetRef<Sprite> texture = {});
};

}  // namespace engine
