#pragma once
// Collide-and-slide motion of an upright capsule through a PhysicsWorld.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/physics_world.h"

namespace engine {

// Which sides of the capsule met something during a move. Bit flags.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// One solid surface met during a move.
struct CharacterHit {
    glm::vec3 point{0.0f};          // on the surface that was hit
    glm::vec3 normal{0.0f};         // unit normal of that surface, against the motion
    ShapeId shape;
    std::uint64_t handle = 0;
    glm::vec3 moveDirection{0.0f};  // unit direction of the slide segment that met the surface
    float moveLength = 0.0f;        // how far that segment got before it met the surface
};

// The capsule's size and how it keeps off surfaces. Sizes are in world units.
struct CharacterShape {
    float radius = 0.5f;
    float height = 2.0f;            // total, caps included; below 2 * radius the capsule is a sphere
    float skinWidth = 0.08f;        // the gap kept between the capsule and the surfaces it stops at
    float minMoveDistance = 0.001f; // shorter moves do nothing at all
};

// Owns one solid capsule shape in the world (upright, on `layer`, carrying
// `handle` and `owner`), so that rays, other movers and contact tracking see
// it. Moves sweep it against solid shapes whose layers collide with its own
// and that do not share its owner; triggers never stop it. The world must
// outlive the motion.
class CharacterMotion {
public:
    static constexpr int kMaxSlides = 4;

    CharacterMotion(PhysicsWorld& world, const glm::vec3& center, const CharacterShape& shape, int layer,
                    std::uint64_t handle, std::uint64_t owner = 0);
    ~CharacterMotion();
    CharacterMotion(const CharacterMotion&) = delete;
    CharacterMotion& operator=(const CharacterMotion&) = delete;

    // Moves the capsule's centre by `displacement`: first out of any solid it
    // was left inside of (by something else moving, or by SetCenter), then
    // along the displacement, stopping at the first solid surface and sliding
    // along it, at most kMaxSlides times. Ends outside every solid it started
    // outside of. Each surface met is passed to the hit listener once the
    // whole move is done, in the order met. A move shorter than
    // minMoveDistance, or of a disabled motion, does nothing and returns None.
    CollisionFlags Move(const glm::vec3& displacement);

    // The listener for the hits of each Move; may be empty.
    void SetHitListener(std::function<void(const CharacterHit&)> listener);
    // Without a listener: swaps the last Move's hits (in the order met) into
    // `into`, whose old contents go (its room is kept for the next Move).
    void TakeHits(std::vector<CharacterHit>& into) {
        into.clear();
        into.swap(hits_);
    }

    const glm::vec3& Center() const { return center_; }
    // Puts the capsule's centre there without a sweep; the next Move first
    // leaves any solid it overlaps there.
    void SetCenter(const glm::vec3& center);

    const CharacterShape& Shape() const { return shape_; }
    void SetShape(const CharacterShape& shape);
    int Layer() const;
    void SetLayer(int layer);
    bool Enabled() const { return enabled_; }
    // A disabled motion's capsule leaves the world's queries and events.
    void SetEnabled(bool enabled);

    // The flags of the last Move.
    CollisionFlags Flags() const { return flags_; }
    // The capsule's shape in the world.
    ShapeId ShapeIdInWorld() const { return id_; }

private:
    SweepFilter Filter() const;
    void PlaceCapsule();
    bool NeedsRecovery() const;
    void RecoverFromPenetration();
    // The world keeps this capsule's query shapes for its sweeps and penetration tests.
    void KeepQueries();
    void ReleaseQueries();

    PhysicsWorld& world_;
    CharacterShape shape_;
    glm::vec3 center_;
    std::uint64_t owner_;
    int layer_;  // the capsule's layer in the world (changed only through SetLayer)
    ShapeId id_;
    QueryShapeId capsuleQuery_;  // the capsule itself, for penetration tests
    QueryShapeId sweptQuery_;    // grown by the sweeps' inflation
    bool enabled_ = true;
    CollisionFlags flags_ = CollisionFlags::None;
    std::function<void(const CharacterHit&)> listener_;
    std::vector<CharacterHit> hits_;
    std::vector<Penetration> penetrations_;
    // The world's solid revision and the collision mask when the capsule was
    // last known to be clear of solids; unchanged, no recovery is needed.
    std::uint64_t clearRevision_ = ~0ull;
    std::uint32_t clearMask_ = 0;
};

}  // namespace engine
