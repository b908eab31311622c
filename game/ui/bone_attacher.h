#pragma once
// BoneAttacher: makes its object follow another transform every frame, after
// all frame updates: the world position always, the world rotation too while
// SyncRotation is set. Without a Bone it raises NullReferenceError every frame;
// whoever adds it sets Bone in the same step.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class BoneAttacher : public engine::Component {
    DEFLECT_COMPONENT(BoneAttacher)
public:
    engine::Ref<engine::Transform> Bone;
    bool SyncRotation = true;

    void LateUpdate() override;

    // "Bone", "SyncRotation".
    void Reflect(engine::FieldVisitor& v) override;
};
