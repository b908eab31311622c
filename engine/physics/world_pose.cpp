#include "engine/physics/world_pose.h"

#include "engine/core/transform.h"

namespace engine {

WorldPose WorldPoseOf(const Transform& transform) {
    if (!transform.Parent()) return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    const WorldPose parent = WorldPoseOf(*transform.Parent());
    return {parent.position + parent.rotation * (parent.scale * transform.LocalPosition()),
            glm::normalize(parent.rotation * transform.LocalRotation()), parent.scale * transform.LocalScale()};
}

}  // namespace engine
