#pragma once
// ObjectPool<T>: a pool of clones of one template component, so that scene
// objects are taken out and put back instead of cloned and destroyed each
// time. T is a component type; the pool acts on the component's scene object
// (activating, deactivating, parenting, destroying it). A plain class: its
// owner keeps it in a field. Dropping the pool destroys nothing.
//
// An object of the pool is idle (queued, inactive, under Parent) or in use
// (popped, still registered). Push makes it idle, Pop makes it in use,
// shrinking the pool ends it. Main thread only.

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"

namespace Pooling {

template <class T>
class ObjectPool {
public:
    // A step-wise routine that adds a number of objects to its pool, one per
    // MoveNext, for a caller that runs one step per frame. Each step that
    // creates an object returns true (it yields nothing); the step after the
    // last creation returns false and ends the routine. Reset raises
    // NotSupportedError: a routine cannot be restarted, ask the pool for a new one.
    // A routine refers to its pool and must not outlive it.
    class CreationRoutine {
    public:
        bool MoveNext();
        [[noreturn]] void Reset();
        // How many objects this routine has made so far.
        int Created() const noexcept { return i_; }

    private:
        friend class ObjectPool;
        CreationRoutine(ObjectPool& pool, int capacity) : pool_(&pool), capacity_(capacity) {}
        ObjectPool* pool_;
        int capacity_;
        int i_ = 0;
    };

    // An empty pool for `objectTemplate`, kept under `parent` (nullptr: at the
    // scene root), then filled with `capacity` idle objects at once.
    ObjectPool(T& objectTemplate, int capacity, engine::Transform* parent);
    // One pool per set of objects: a copy would hand out the same objects twice.
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The template every new object is cloned from.
    const engine::Ref<T>& Template() const noexcept { return template_; }
    // The transform the pool keeps its objects under; nullptr once gone or when none was given.
    engine::Transform* Parent() const noexcept { return parent_.Get(); }

    // Every object the pool owns, in use or idle.
    int Capacity() const noexcept { return static_cast<int>(_pulledObjects.size()); }
    // Grows by cloning idle objects, or shrinks by destroying objects: idle
    // ones first (oldest pushed first), then objects in use (oldest
    // registered first). A negative value counts as 0. Before shrinking, the
    // registrations of objects that someone else destroyed are dropped.
    void SetCapacity(int value);
    // Idle objects that Pop can hand out (a destroyed one among them included).
    int InactiveCount() const noexcept { return static_cast<int>(_inactiveObjects.size()); }

    // Makes `obj` idle: registers it if the pool does not own it yet (it then
    // counts toward Capacity), queues it (an object pushed twice is queued
    // twice: push once per pop), parents it to Parent keeping its local values,
    // and deactivates it. An empty or destroyed `obj` is ignored.
    void Push(const engine::Ref<T>& obj);
    // Push for each element in order.
    void Push(const std::vector<engine::Ref<T>>& objects);

    // Takes the oldest idle object out (making one when none is idle) and
    // activates it if `autoEnable`. Idle objects destroyed by someone else are
    // skipped (and the next one is activated whatever `autoEnable` says).
    T& Pop(bool autoEnable = true);

    // Capacity = 0: destroys every object, those in use included.
    void Clear() { SetCapacity(0); }
    // Pushes every registered object that is not idle, once each.
    void PushAll();

    // A routine that adds `capacity` objects, one per step, whatever the current Capacity.
    CreationRoutine DoCreateObject(int capacity) { return CreationRoutine(*this, capacity); }

private:
    T& CreateObject();
    void RemoveObject(const engine::Ref<T>& obj);
    bool IsIdle(const T* obj) const;
    // Alive and not waiting for the end-of-frame destruction.
    static bool IsLive(const engine::Ref<T>& obj);

    engine::Ref<T> template_;
    engine::Ref<engine::Transform> parent_;
    std::vector<engine::Ref<T>> _pulledObjects;
    std::deque<engine::Ref<T>> _inactiveObjects;
};

}  // namespace Pooling

// ---- implementation ----------------------------------------------------

namespace Pooling {

template <class T>
bool ObjectPool<T>::CreationRoutine::MoveNext() {
    if (i_ >= capacity_) return false;
    pool_->CreateObject();
    ++i_;
    return true;
}

template <class T>
void ObjectPool<T>::CreationRoutine::Reset() {
    throw engine::NotSupportedError(
        "The pool's creation routine cannot be restarted; call DoCreateObject for a new routine.");
}

template <class T>
ObjectPool<T>::ObjectPool(T& objectTemplate, int capacity, engine::Transform* parent)
    : template_(&objectTemplate), parent_(parent) {
    SetCapacity(capacity);
}

template <class T>
void ObjectPool<T>::SetCapacity(int value) {
    value = std::clamp(value, 0, INT_MAX);
    while (Capacity() < value) CreateObject();
    if (Capacity() <= value) return;
    // Registrations of objects destroyed by someone else go first, without
    // destroying anything, so that shrinking never loops on them.
    _pulledObjects.erase(std::remove_if(_pulledObjects.begin(), _pulledObjects.end(),
                                        [](const engine::Ref<T>& obj) { return !IsLive(obj); }),
                         _pulledObjects.end());
    while (Capacity() > value) {
        if (_inactiveObjects.empty()) {
            RemoveObject(_pulledObjects.front());
            continue;
        }
        engine::Ref<T> head = _inactiveObjects.front();
        _inactiveObjects.pop_front();
        RemoveObject(head);  // a dead or already removed entry only leaves the queue
    }
}

template <class T>
void ObjectPool<T>::Push(const engine::Ref<T>& obj) {
    if (!IsLive(obj)) return;
    T* object = obj.Get();
    if (std::find(_pulledObjects.begin(), _pulledObjects.end(), obj) == _pulledObjects.end())
        _pulledObjects.push_back(obj);
    _inactiveObjects.push_back(obj);
    object->GetTransform().SetParent(parent_.Get(), false);
    object->GetGameObject().SetActive(false);
}

template <class T>
void ObjectPool<T>::Push(const std::vector<engine::Ref<T>>& objects) {
    for (const auto& obj : objects) Push(obj);
}

template <class T>
T& ObjectPool<T>::Pop(bool autoEnable) {
    while (true) {
        if (_inactiveObjects.empty()) SetCapacity(Capacity() + 1);
        engine::Ref<T> head = _inactiveObjects.front();
        _inactiveObjects.pop_front();
        if (!IsLive(head)) {
            autoEnable = true;
            continue;
        }
        if (autoEnable) head->GetGameObject().SetActive(true);
        return *head;
    }
}

template <class T>
void ObjectPool<T>::PushAll() {
    const auto registered = _pulledObjects;
    for (const auto& obj : registered)
        if (!IsIdle(obj.Get())) Push(obj);
}

template <class T>
T& ObjectPool<T>::CreateObject() {
    T& clone = engine::Instantiate(*template_);
    Push(engine::Ref<T>(&clone));
    return clone;
}

template <class T>
void ObjectPool<T>::RemoveObject(const engine::Ref<T>& obj) {
    if (!IsLive(obj)) return;
    T* object = obj.Get();
    _pulledObjects.erase(std::remove(_pulledObjects.begin(), _pulledObjects.end(), obj), _pulledObjects.end());
    engine::Destroy(&object->GetGameObject());
}

template <class T>
bool ObjectPool<T>::IsLive(const engine::Ref<T>& obj) {
    T* object = obj.Get();
    return object && !object->GetGameObject().IsDestroyPending();
}

template <class T>
bool ObjectPool<T>::IsIdle(const T* obj) const {
    return std::any_of(_inactiveObjects.begin(), _inactiveObjects.end(),
                       [obj](const engine::Ref<T>& idle) { return idle.Get() == obj; });
}

}  // namespace Pooling
