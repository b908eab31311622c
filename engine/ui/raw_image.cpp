#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("texture", texture_);
    glm::vec4 uv{uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height};
    v.Field("uvRect", uv);
    uvRect_ = Rect{uv.x, uv.y, uv.z, uv.w};
}

}  // namespace engine
