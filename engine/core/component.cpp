#include "engine/core/component.h"

#include "engine/core/component_index.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"

namespace engine {

Component::~Component() {
    if (index_) index_->Remove(*this);
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::ObjectName() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (auto* engine = Engine::CurrentOrNull()) engine->MarkStructureChanged();
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyed_) return;
    if (enabled) {
        ComponentLifecycle::Activate(*this);
    } else {
        ComponentLifecycle::Deactivate(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

CancellationToken Component::DestroyCancellationToken() {
    if (!destroySource_) {
        destroySource_.emplace();
        if (destroyed_) destroySource_->Cancel();
    }
    return destroySource_->Token();
}

void Component::Reflect(FieldVisitor&) {}

void Component::WatchTransformAndLayer(bool watch) {
    if (watch == watching_ || !gameObject_) return;
    watching_ = watch;
    if (watch) {
        ++gameObject_->watchers_;
    } else {
        --gameObject_->watchers_;
    }
}

}  // namespace engine
