// PhysicsWorld's contact tracking: which pairs of shapes overlap or touch,
// kept up to date by re-examining only the shapes that changed.

#include <algorithm>

#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

bool Has(const std::vector<std::uint32_t>& slots, std::uint32_t slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

void Erase(std::vector<std::uint32_t>& slots, std::uint32_t slot) {
    const auto it = std::find(slots.begin(), slots.end(), slot);
    if (it != slots.end()) {
        *it = slots.back();
        slots.pop_back();
    }
}

}  // namespace

namespace {

// A partner list is never left full: it grows at the link that fills it, so
// that the next link finds room. The links between a shape and its still
// neighbours are made while a level loads, so the room they leave is what a
// moving shape's first contact with it uses, without allocating mid-play.
void AddPartner(std::vector<std::uint32_t>& partners, std::uint32_t slot) {
    partners.push_back(slot);
    if (partners.size() == partners.capacity()) partners.reserve(partners.size() + ShapeRecord::kReservedPartners);
}

}  // namespace

void PhysicsWorld::Impl::Unlink(std::uint32_t a, std::uint32_t b) {
    Erase(records[a].partners, b);
    Erase(records[b].partners, a);
}

void PhysicsWorld::Impl::UnlinkAll(std::uint32_t slot) {
    for (const std::uint32_t partner : records[slot].partners) Erase(records[partner].partners, slot);
    records[slot].partners.clear();
}

bool PhysicsWorld::Impl::CanMeet(const ShapeRecord& a, const ShapeRecord& b) const {
    return a.inWorld && b.inWorld && !(a.desc.owner != 0 && a.desc.owner == b.desc.owner) &&
           matrix.Collide(a.desc.layer, b.desc.layer);
}

namespace {

// A trigger needs a true overlap (touching counts); solids meet within their contact offsets.
float MeetingDistance(const ShapeRecord& a, const ShapeRecord& b) {
    return a.desc.trigger || b.desc.trigger ? 0.0f : a.contactOffset + b.contactOffset;
}

}  // namespace

bool PhysicsWorld::Impl::Meet(std::uint32_t a, std::uint32_t b, ContactEvent& event) const {
    const ShapeRecord& ra = records[a];
    const ShapeRecord& rb = records[b];
    const ShapeDistance d = Distance(ra.world, *ra.shape, rb.world, *rb.shape);
    const bool trigger = ra.desc.trigger || rb.desc.trigger;
    if (d.distance > MeetingDistance(ra, rb)) return false;
    event.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
    event.a = IdOf(a);
    event.b = IdOf(b);
    event.handleA = ra.desc.handle;
    event.handleB = rb.desc.handle;
    event.point = d.pointOnB;
    event.normal = d.normalOnB;
    event.distance = d.distance;
    return true;
}

void PhysicsWorld::Impl::Reexamine(std::uint32_t slot) {
    ShapeRecord& record = records[slot];
    record.examinedIn = updateNumber;
    if (!record.alive || !record.inWorld) return;

    btVector3 min, max;
    record.shape->getAabb(record.object->getWorldTransform(), min, max);
    const float reach = record.contactOffset + maxContactOffset;
    const btVector3 margin(reach, reach, reach);
    // In the broadphase's order: the contacts that begin are put in slot order below.
    UnorderedCandidates(min - margin, max + margin, scratch);

    // What the pairs take from this shape, the same for every candidate.
    const bool round = HasPointCore(record.world);
    const std::uint32_t collidesWith = matrix.CollisionMask(record.desc.layer);
    const std::uint64_t owner = record.desc.owner;
    const bool trigger = record.desc.trigger;

    std::vector<std::uint32_t>& meeting = meetingScratch;
    meeting.clear();
    const std::size_t firstEvent = events.size();
    for (const std::uint32_t other : scratch) {
        if (other == slot) continue;
        const ShapeRecord& rother = records[other];
        // CanMeet(record, rother); this shape is in the world (above).
        if (!rother.inWorld || (owner != 0 && owner == rother.desc.owner) ||
            (collidesWith & LayerBit(rother.desc.layer)) == 0)
            continue;
        if (rother.examinedIn == updateNumber) {
            // `other` was re-examined earlier in this update, against this
            // shape's current pose: its verdict on the pair stands.
            if (Has(record.partners, other)) meeting.push_back(other);
            continue;
        }
        float gap;
        bool known;
        const bool gapAlone = round ? rother.world.kind == ShapeKind::Box && rother.world.aligned
                                    : AlignedBoxGap(record.world, rother.world, gap);
        if (gapAlone) {
            if (round) gap = RoundToAlignedBoxGap(record.world, rother.world);
            // The distance alone settles most pairs: apart, or still meeting as before.
            // (MeetingDistance(record, rother).)
            const float meetsWithin =
                trigger || rother.desc.trigger ? 0.0f : record.contactOffset + rother.contactOffset;
            if (gap > meetsWithin) continue;
            known = Has(record.partners, other);
            if (known) {
                meeting.push_back(other);
                continue;
            }
        } else {
            known = Has(record.partners, other);
        }
        ContactEvent event;
        if (!Meet(slot, other, event)) continue;
        meeting.push_back(other);
        if (!known) events.push_back(event);
    }
    if (events.size() - firstEvent > 1)
        std::sort(events.begin() + static_cast<std::ptrdiff_t>(firstEvent), events.end(),
                  [](const ContactEvent& a, const ContactEvent& b) { return a.b.index < b.b.index; });

    // Backwards, because Unlink moves the last partner into the freed place.
    for (std::size_t i = record.partners.size(); i-- > 0;)
        if (!Has(meeting, record.partners[i])) Unlink(slot, record.partners[i]);
    for (std::size_t i = firstEvent; i < events.size(); ++i) {
        const std::uint32_t other = events[i].b.index;
        AddPartner(record.partners, other);
        AddPartner(records[other].partners, slot);
    }
}

const std::vector<ContactEvent>& PhysicsWorld::Impl::UpdateContacts() {
    events.clear();
    ++updateNumber;
    TightenSettledBounds();

    const bool matrixChanged = matrix.Rows() != matrixSeen;
    matrixSeen = matrix.Rows();
    if (matrixChanged)
        for (std::uint32_t slot = 0; slot < records.size(); ++slot)
            if (records[slot].alive) Changed(slot, true);

    std::sort(changed.begin(), changed.end());
    // Re-examining never queues more shapes, so the list is stable while walked.
    for (const std::uint32_t slot : changed) {
        records[slot].queued = false;
        Reexamine(slot);
    }
    changed.clear();
    return events;
}

}  // namespace engine
