#pragma once
// A component that writes down the physics notifications its object gets.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"

namespace physics_test {

class Probe : public engine::Component {
    DEFLECT_COMPONENT(Probe)
public:
    // "<this object> trigger <other object>", "... collision ...", "... hit ...".
    std::vector<std::string>* log = nullptr;
    engine::ControllerColliderHit lastHit;
    bool throwOnTrigger = false;

    void OnTriggerEnter(engine::Collider& other) override {
        Note("trigger", other.ObjectName());
        if (throwOnTrigger) throw std::runtime_error("boom");
    }
    void OnCollisionEnter(const engine::Collision& collision) override {
        Note("collision", collision.GetGameObject().Name());
        contacts.assign(collision.Contacts().begin(), collision.Contacts().end());
        otherTransform = &collision.GetTransform();
    }
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override {
        Note("hit", hit.collider->ObjectName());
        lastHit = hit;
    }

    std::vector<engine::ContactPoint> contacts;
    engine::Transform* otherTransform = nullptr;

private:
    void Note(const char* what, const std::string& other) {
        if (log) log->push_back(ObjectName() + " " + what + " " + other);
    }
};

}  // namespace physics_test
