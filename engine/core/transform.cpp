#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
void Reordered() {
    if (auto* e = Engine::CurrentOrNull()) e->MarkHierarchyReordered();
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) { Write(localPosition_, p); }
void Transform::SetLocalRotation(const glm::quat& r) { Write(localRotation_, glm::normalize(r)); }
void Transform::SetLocalScale(const glm::vec3& s) { Write(localScale_, s); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { Write(localRotation_, EulerDegrees(d)); }

void Transform::PoseChanged() {
    GameObject& object = GetGameObject();
    if (object.watchers_ > 0) object.NotifyWatchers();
    for (Transform* child : children_) child->PoseChanged();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) { Write(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p); }

glm::quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& r) {
    Write(localRotation_, parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * r) : glm::normalize(r));
}

glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerDegrees(d)); }

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::Forward() const { return Rotation() * kForward; }
glm::vec3 Transform::Right() const { return Rotation() * kRight; }
glm::vec3 Transform::Up() const { return Rotation() * kUp; }

void Transform::SetForward(const glm::vec3& forward) { SetRotation(LookRotation(forward, kUp)); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    SetRotation(LookRotation(worldPoint - Position(), up));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = EulerDegrees(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    glm::vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return unrotated / localScale_;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    glm::vec3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return (glm::inverse(localRotation_) * inParent) / localScale_;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Renumber(std::vector<Transform*>& siblings, std::size_t from) noexcept {
    for (std::size_t i = from; i < siblings.size(); ++i) siblings[i]->siblingIndex_ = i;
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        std::size_t i = siblingIndex_;
        if (i >= siblings.size() || siblings[i] != this)
            i = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
        if (i < siblings.size()) {
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
            Renumber(siblings, i);
        }
        parent_ = nullptr;
    } else if (Scene* scene = GetGameObject().GetScene()) {
        scene->RemoveRoot(&GetGameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this))
        throw NotSupportedError("A transform cannot become a child of itself or of one of its descendants.");

    glm::vec3 position = Position();
    glm::quat rotation = Rotation();
    glm::vec3 scale = LossyScale();
    GameObject& object = GetGameObject();
    bool wasActive = object.ActiveInHierarchy();

    DetachFromParent();
    parent_ = parent;
    Scene* scene = parent ? parent->GetGameObject().GetScene() : object.GetScene();
    if (parent) {
        siblingIndex_ = parent->children_.size();
        parent->children_.push_back(this);
    } else if (scene) {
        scene->AddRoot(&object);
    }
    if (scene != object.GetScene()) object.SetSceneRecursive(scene);

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        localScale_ = scale / parentScale;
    }
    object.RefreshActiveChain();
    Reordered();
    PoseChanged();

    bool isActive = object.ActiveInHierarchy();
    if (isActive && !wasActive) ComponentLifecycle::ActivateTree(object);
    if (!isActive && wasActive) ComponentLifecycle::DeactivateTree(object);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("Transform child index " + std::to_string(index) + " is out of range");
    return *children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ || GetGameObject().GetScene()) return static_cast<int>(siblingIndex_);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    Renumber(s, 0);
    Reordered();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->ChildCount() : 0); }

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->GetGameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::Reflect(FieldVisitor& v) {
    v.Field("localPosition", localPosition_);
    v.Field("localRotation", localRotation_);
    v.Field("localScale", localScale_);
    if (HasObject()) PoseChanged();  // a reader may have changed them
}

}  // namespace engine
