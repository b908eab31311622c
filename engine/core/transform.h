#pragma once
// Transform: the pose of a GameObject and its place in the hierarchy. Every
// GameObject has exactly one (a RectTransform for UI objects derives from it).
// Local values are relative to the parent; world values are computed on demand.
// A change of the pose (set, re-parented) is told at once to the components
// below that watch their transform (Component::WatchTransformAndLayer), so
// that followers such as colliders need not compare poses every step.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    DEFLECT_COMPONENT(Transform)
public:
    Transform() = default;

    const glm::vec3& LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const glm::quat& r);
    const glm::vec3& LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& r);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The world scale, ignoring shear.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the transform so that its forward is `forward` (world up stays up).
    void SetForward(const glm::vec3& forward);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Rotation and scale.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    Transform* Parent() const noexcept { return parent_; }
    // Re-parents this transform (nullptr: to the scene root). With
    // worldPositionStays the world pose is kept, otherwise the local values are.
    // The object moves to the parent's scene. Parenting to itself or to one of
    // its own descendants raises NotSupportedError.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const noexcept { return static_cast<int>(children_.size()); }
    // Raises std::out_of_range for a bad index.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& Children() const noexcept { return children_; }
    // Its place among its parent's children (or its scene's roots); O(1).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // The first direct child with that name, or nullptr. A '/' separated path searches deeper.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend class Scene;
    void DetachFromParent();
    // Puts the sibling indices of `siblings` from `from` on right.
    static void Renumber(std::vector<Transform*>& siblings, std::size_t from) noexcept;
    // The world pose here and below may have changed: watchers are told.
    void PoseChanged();
    template <class V>
    void Write(V& field, const V& value) {
        if (field == value) return;
        field = value;
        PoseChanged();
    }

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::size_t siblingIndex_ = 0;  // kept by the parent's or the scene's list
};

}  // namespace engine
