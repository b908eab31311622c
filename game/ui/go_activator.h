#pragma once
// GOActivator: switches a list of scene objects on or off together with its
// own enabled state. When it is enabled (and `activate` is set) its targets
// are shown; when it is disabled (and `deactivate` is set) they are hidden;
// `isInverse` swaps the two. Destroyed or empty entries are skipped.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class GOActivator : public engine::Component {
    DEFLECT_COMPONENT(GOActivator)
public:
    // The list itself: callers may add to it (the level preparation adds the snap point's cell).
    std::vector<engine::Ref<engine::GameObject>>& Targets() noexcept { return targets; }

    void OnEnable() override;
    void OnDisable() override;

    // "targets", "activate", "deactivate", "isInverse".
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Switch(bool active);

    std::vector<engine::Ref<engine::GameObject>> targets;
    bool activate = true;
    bool deactivate = true;
    bool isInverse = false;
};
