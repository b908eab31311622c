#include "engine/physics/character_motion.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/physics_settings.h"

namespace engine {
namespace {

// The extra distance by which a stopped capsule is pushed off the surface it
// met, so that the next sweep starts clear of it.
constexpr float kSafeGap = 0.0005f;
// Sweeps use the capsule grown by at least this much, so that the push-off
// above can never put the capsule itself into a neighbouring surface.
constexpr float kMinInflation = 2.0f * kSafeGap;
constexpr int kMaxRecoverySteps = 4;
constexpr float kTinyMotion2 = 1e-12f;

CollisionFlags Classify(const glm::vec3& normal) {
    if (normal.y >= 0.5f) return CollisionFlags::Below;
    if (normal.y <= -0.5f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

ShapePose PoseAt(const glm::vec3& center) {
    ShapePose pose;
    pose.position = center;
    return pose;
}

ShapeGeometry CapsuleOf(const CharacterShape& shape, float grow) {
    return ShapeGeometry::Capsule(shape.radius + grow, shape.height + 2.0f * grow);
}

ShapeDesc CapsuleDesc(const glm::vec3& center, const CharacterShape& shape, int layer, std::uint64_t handle,
                      std::uint64_t owner) {
    ShapeDesc desc;
    desc.geometry = CapsuleOf(shape, 0.0f);
    desc.pose = PoseAt(center);
    desc.layer = layer;
    desc.handle = handle;
    desc.owner = owner;
    desc.contactOffset = shape.skinWidth + PhysicsSettings::DefaultContactOffset();
    return desc;
}

}  // namespace

CharacterMotion::CharacterMotion(PhysicsWorld& world, const glm::vec3& center, const CharacterShape& shape, int layer,
                                 std::uint64_t handle, std::uint64_t owner)
    : world_(world), shape_(shape), center_(center), owner_(owner), layer_(layer),
      id_(world.CreateShape(CapsuleDesc(center, shape, layer, handle, owner))) {
    hits_.reserve(kMaxSlides);  // a move makes at most one hit per slide
    KeepQueries();
}

void CharacterMotion::KeepQueries() {
    ReleaseQueries();
    capsuleQuery_ = world_.KeepQueryShape(CapsuleOf(shape_, 0.0f));
    sweptQuery_ = world_.KeepQueryShape(CapsuleOf(shape_, std::max(shape_.skinWidth, kMinInflation)));
}

void CharacterMotion::ReleaseQueries() {
    world_.ReleaseQueryShape(capsuleQuery_);
    world_.ReleaseQueryShape(sweptQuery_);
}

CharacterMotion::~CharacterMotion() {
    ReleaseQueries();
    world_.DestroyShape(id_);
}

void CharacterMotion::SetHitListener(std::function<void(const CharacterHit&)> listener) {
    listener_ = std::move(listener);
}

void CharacterMotion::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    PlaceCapsule();
    clearRevision_ = ~0ull;
}

void CharacterMotion::SetShape(const CharacterShape& shape) {
    shape_ = shape;
    world_.SetGeometry(id_, CapsuleOf(shape_, 0.0f));
    world_.SetContactOffset(id_, shape_.skinWidth + PhysicsSettings::DefaultContactOffset());
    clearRevision_ = ~0ull;
    KeepQueries();
}

int CharacterMotion::Layer() const { return layer_; }

void CharacterMotion::SetLayer(int layer) {
    world_.SetLayer(id_, layer);
    layer_ = layer;
    clearRevision_ = ~0ull;
}

void CharacterMotion::SetEnabled(bool enabled) {
    enabled_ = enabled;
    world_.SetEnabled(id_, enabled);
    clearRevision_ = ~0ull;
}

SweepFilter CharacterMotion::Filter() const {
    SweepFilter filter;
    filter.layerMask = world_.Matrix().CollisionMask(Layer());
    filter.ignore = id_;
    filter.ignoreOwner = owner_;
    return filter;
}

// The capsule is never turned or scaled (it was made at PoseAt): its position is its pose.
void CharacterMotion::PlaceCapsule() { world_.SetPosition(id_, center_); }

bool CharacterMotion::NeedsRecovery() const {
    return world_.SolidRevision() != clearRevision_ || world_.Matrix().CollisionMask(Layer()) != clearMask_;
}

void CharacterMotion::RecoverFromPenetration() {
    const SweepFilter filter = Filter();
    for (int step = 0; step < kMaxRecoverySteps; ++step) {
        penetrations_.clear();
        world_.Penetrations(capsuleQuery_, center_, filter, penetrations_);
        if (penetrations_.empty()) break;
        const Penetration& deepest = *std::max_element(
            penetrations_.begin(), penetrations_.end(),
            [](const Penetration& a, const Penetration& b) { return a.depth < b.depth; });
        center_ += deepest.normal * (deepest.depth + kSafeGap);
    }
}

CollisionFlags CharacterMotion::Move(const glm::vec3& displacement) {
    flags_ = CollisionFlags::None;
    hits_.clear();
    if (!enabled_ || glm::length(displacement) < shape_.minMoveDistance) return flags_;

    if (NeedsRecovery()) RecoverFromPenetration();

    const SweepFilter filter = Filter();
    glm::vec3 motion = displacement;
    for (int slide = 0; slide < kMaxSlides && glm::dot(motion, motion) > kTinyMotion2; ++slide) {
        const std::optional<SweepHit> hit = world_.Sweep(sweptQuery_, center_, motion, filter);
        if (!hit) {
            center_ += motion;
            break;
        }
        const glm::vec3 travelled = motion * hit->fraction;
        center_ += travelled + hit->normal * kSafeGap;
        hits_.push_back(CharacterHit{hit->point, hit->normal, hit->shape, hit->handle, glm::normalize(motion),
                                     glm::length(travelled)});
        flags_ |= Classify(hit->normal);
        const glm::vec3 rest = motion - travelled;
        motion = rest - hit->normal * glm::dot(rest, hit->normal);
    }
    PlaceCapsule();
    clearRevision_ = world_.SolidRevision();
    clearMask_ = filter.layerMask;

    if (listener_) {
        // A listener may move this capsule again; that move gets a list of its own.
        std::vector<CharacterHit> hits;
        hits.swap(hits_);
        const CollisionFlags flags = flags_;
        for (const CharacterHit& hit : hits) listener_(hit);
        if (hits_.empty()) hits_.swap(hits);
        return flags;
    }
    return flags_;
}

}  // namespace engine
