#include "game/ui/bone_attacher.h"

void BoneAttacher::LateUpdate() {
    engine::Transform& bone = *Bone;
    engine::Transform& self = GetTransform();
    self.SetPosition(bone.Position());
    if (SyncRotation) self.SetRotation(bone.Rotation());
}

void BoneAttacher::Reflect(engine::FieldVisitor& v) {
    v.Field("Bone", Bone);
    v.Field("SyncRotation", SyncRotation);
}
