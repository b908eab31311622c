#pragma once
// ControllerColliderHit: what OnControllerColliderHit receives for each solid
// collider a CharacterController's Move met. Valid during the call only.

#include <glm/vec3.hpp>

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Transform;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;  // the controller that moved; never null
    Collider* collider = nullptr;               // the collider it met; never null
    glm::vec3 point{0.0f};                      // on the surface met
    glm::vec3 normal{0.0f};                     // unit normal of that surface, against the motion
    glm::vec3 moveDirection{0.0f};              // unit direction of the slide segment that met it
    float moveLength = 0.0f;                    // how far that segment went before it met it

    // The object and transform of the collider met.
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
};

}  // namespace engine
