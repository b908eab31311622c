#include "game/ui/go_activator.h"

void GOActivator::OnEnable() {
    if (activate) Switch(!isInverse);
}

void GOActivator::OnDisable() {
    if (deactivate) Switch(isInverse);
}

void GOActivator::Switch(bool active) {
    for (const auto& target : targets)
        if (engine::GameObject* object = target.Get()) object->SetActive(active);
}

void GOActivator::Reflect(engine::FieldVisitor& v) {
    v.Field("targets", targets);
    v.Field("activate", activate);
    v.Field("deactivate", deactivate);
    v.Field("isInverse", isInverse);
}
