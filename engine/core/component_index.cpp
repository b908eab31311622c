#include "engine/core/component_index.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_order.h"

namespace engine {
namespace {

// Where a component sits on its object: the Transform first, then the others as added.
std::ptrdiff_t PlaceOnObject(const Component& c) noexcept {
    const GameObject& object = c.GetGameObject();
    if (&object.GetTransform() == &c) return -1;
    const auto& list = object.Components();
    return std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &c; }) -
           list.begin();
}

}  // namespace

bool ComponentBefore(const Component& a, const Component& b) noexcept {
    const GameObject& oa = a.GetGameObject();
    const GameObject& ob = b.GetGameObject();
    if (&oa != &ob) return HierarchyBefore(oa, ob);
    return PlaceOnObject(a) < PlaceOnObject(b);
}

ComponentIndex::~ComponentIndex() {
    for (auto& bucket : buckets_)
        for (Component* c : bucket->members) c->index_ = nullptr;
}

std::uint32_t ComponentIndex::NextQueryId() noexcept {
    static std::uint32_t next = 0;
    return next++;
}

bool ComponentIndex::Counts(const Component& c) noexcept {
    return !c.IsDestroyed() && c.GetGameObject().ActiveInHierarchy();
}

void ComponentIndex::SortStable(std::vector<Component*>& components) {
    std::sort(components.begin(), components.end(),
              [](const Component* a, const Component* b) { return ComponentBefore(*a, *b); });
}

void ComponentIndex::Add(Component& c) {
    if (c.index_) return;
    auto [it, made] = byType_.try_emplace(std::type_index(typeid(c)), static_cast<std::uint32_t>(buckets_.size()));
    if (made) buckets_.push_back(std::make_unique<Bucket>());
    Bucket& bucket = *buckets_[it->second];
    c.index_ = this;
    c.indexBucket_ = it->second;
    c.indexSlot_ = static_cast<std::uint32_t>(bucket.members.size());
    bucket.members.push_back(&c);
}

void ComponentIndex::Remove(Component& c) noexcept {
    if (c.index_ != this) return;
    auto& members = buckets_[c.indexBucket_]->members;
    Component* last = members.back();
    members[c.indexSlot_] = last;
    last->indexSlot_ = c.indexSlot_;
    members.pop_back();
    c.index_ = nullptr;
}

const std::vector<std::uint32_t>& ComponentIndex::Matches(std::uint32_t queryId, Test test) {
    if (queryId >= queries_.size()) queries_.resize(queryId + 1);
    Query& q = queries_[queryId];
    // A type can only be tested through one of its members: empty buckets wait.
    auto decide = [&](std::uint32_t bucket) {
        const auto& members = buckets_[bucket]->members;
        if (members.empty()) return false;
        if (test(*members.front())) q.matches.push_back(bucket);
        return true;
    };
    if (!q.undecided.empty())
        q.undecided.erase(std::remove_if(q.undecided.begin(), q.undecided.end(), decide), q.undecided.end());
    for (; q.bucketsSeen < buckets_.size(); ++q.bucketsSeen) {
        const auto bucket = static_cast<std::uint32_t>(q.bucketsSeen);
        if (!decide(bucket)) q.undecided.push_back(bucket);
    }
    return q.matches;
}

}  // namespace engine
