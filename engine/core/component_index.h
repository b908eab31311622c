#pragma once
// ComponentIndex: every live component of one engine (Transforms included),
// by exact type, so that finding components by type never walks the scenes.
// Components join when they are attached and leave when they are freed.
//
// A query for T looks only at the types that derive from T (worked out once
// per pair of types) and at their members; it returns those on active objects
// of the loaded scenes, enabled or not, in the engine's stable object order
// (scene load order, then hierarchy order; on one object, the Transform first,
// then components in the order they were added). Owned by the Engine; reach
// it through Engine::Index() or the FindObjectOfType helpers (objects.h).

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// True when component `a` comes before `b` in the stable order above.
bool ComponentBefore(const Component& a, const Component& b) noexcept;

class ComponentIndex {
public:
    ComponentIndex() = default;
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    void Add(Component& component);
    void Remove(Component& component) noexcept;

    // The first T in the stable order, or nullptr. Allocates nothing once T has been looked for.
    template <class T>
    T* FindFirst() {
        Component* best = nullptr;
        for (std::uint32_t bucket : Matches(QueryId<T>(), &IsA<T>))
            for (Component* c : buckets_[bucket]->members)
                if (Counts(*c) && (!best || ComponentBefore(*c, *best))) best = c;
        return Cast<T>(best);
    }
    // Every T in the stable order.
    template <class T>
    std::vector<T*> FindAll() {
        std::vector<Component*> found;
        for (std::uint32_t bucket : Matches(QueryId<T>(), &IsA<T>))
            for (Component* c : buckets_[bucket]->members)
                if (Counts(*c)) found.push_back(c);
        SortStable(found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(Cast<T>(c));
        return out;
    }

private:
    struct Bucket {
        std::vector<Component*> members;
    };
    struct Query {
        std::size_t bucketsSeen = 0;
        std::vector<std::uint32_t> matches;
        std::vector<std::uint32_t> undecided;  // buckets that were empty when looked at
    };
    using Test = bool (*)(Component&);

    template <class T>
    static bool IsA(Component& c) {
        return dynamic_cast<T*>(&c) != nullptr;
    }
    template <class T>
    static T* Cast(Component* c) {
        if (!c) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <class T>
    static std::uint32_t QueryId() {
        static const std::uint32_t id = NextQueryId();
        return id;
    }
    static std::uint32_t NextQueryId() noexcept;
    static bool Counts(const Component& c) noexcept;
    static void SortStable(std::vector<Component*>& components);

    // The buckets whose type passes `test`, brought up to date with new types.
    const std::vector<std::uint32_t>& Matches(std::uint32_t queryId, Test test);

    std::vector<std::unique_ptr<Bucket>> buckets_;
    std::unordered_map<std::type_index, std::uint32_t> byType_;
    std::vector<Query> queries_;
};

}  // namespace engine
