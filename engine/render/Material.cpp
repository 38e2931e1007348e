/*
 * Registers the material's two fields with the content system and builds materials in code,
 * allocating a new one per call.
 */
#include "engine/render/Material.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_DATA_ASSET(engine::Material, YFIELD(color), YFIELD(texture))

namespace engine {

AssetRef<Material> Material::Make(Color color, AssetRef<Sprite> texture) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->texture = std::move(texture);
    return AssetRef<Material>(std::move(m), "");
}

}  // namespace engine
