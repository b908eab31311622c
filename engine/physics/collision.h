#pragma once
// Collision: what OnCollisionEnter receives, told from the receiving object's
// side: the other collider, its object and transform, and where they touch.
// Valid during the call only (the contact points belong to the caller).

#include <span>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};   // on the other collider's surface
    glm::vec3 normal{0.0f};  // unit, from the other collider towards this object's
    float separation = 0.0f; // the gap between the surfaces; negative when they overlap
};

class Collision {
public:
    Collision(Collider& collider, std::span<const ContactPoint> contacts)
        : collider_(&collider), contacts_(contacts) {}

    // The collider that was hit.
    Collider& GetCollider() const noexcept { return *collider_; }
    // The object and transform of the collider that was hit.
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;

    std::span<const ContactPoint> Contacts() const noexcept { return contacts_; }
    int ContactCount() const noexcept { return static_cast<int>(contacts_.size()); }

private:
    Collider* collider_;
    std::span<const ContactPoint> contacts_;
};

}  // namespace engine
