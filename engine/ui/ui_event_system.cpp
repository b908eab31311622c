#include "engine/ui/ui_event_system.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/small_vector.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
namespace {

// The ids of the active handlers of this kind on `object`, in component order.
// Most objects have one or two, kept in place: a drag allocates nothing.
using HandlerIds = SmallVector<ObjectId, 8>;

template <class Handler>
void HandlersOn(const GameObject& object, HandlerIds& handlers) {
    handlers.clear();
    for (const auto& component : object.Components())
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled())
            handlers.push_back(component->Id());
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components())
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

// The first object from `start` upwards with an active handler of this kind.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
        if (HasHandler<Handler>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Calls `method` on every active handler of `target`; an escaping exception is
// logged and the next handler runs. Returns whether there was a handler.
template <class Handler>
bool Execute(GameObject* target, PointerEventData& data, void (Handler::*method)(PointerEventData&),
             const char* what) {
    if (!target) return false;
    // Taken before any runs: a handler may add, remove or destroy others.
    HandlerIds handlers;
    HandlersOn<Handler>(*target, handlers);
    for (ObjectId id : handlers) {
        auto* component = static_cast<Component*>(Object::Find(id));
        if (!component || !component->IsActiveAndEnabled()) continue;
        try {
            (dynamic_cast<Handler*>(component)->*method)(data);
        } catch (...) {
            LogCurrentException(std::string(what) + " of " + std::string(component->TypeName()) + " on '" +
                                component->ObjectName() + "'");
        }
    }
    return !handlers.empty();
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine) {
    engine_.Service<InputState>();  // read below: make sure it is updated first
    hook_ = engine_.AddHook(FrameHook::Input, hook_order::kUiEvents, "ui events", [this] { Update(); });
}

UiEventSystem::~UiEventSystem() { engine_.RemoveHook(hook_); }

UiEventSystem& UiEventSystem::Instance() { return Engine::Current().Service<UiEventSystem>(); }

namespace {
// What one raycast walk looks for: every hit (for RaycastAll) or only the
// last one in draw order, which is the topmost.
struct RaycastWalk {
    glm::vec2 point;
    std::vector<Graphic*>* hits = nullptr;
    Graphic* topmost = nullptr;
};

void Raycast(RaycastWalk& walk) {
    // One pointer captured: the visitor fits std::function's own storage, so no allocation.
    RaycastWalk* w = &walk;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        canvas->VisitGraphics([w](Graphic& graphic, const CanvasGroupState& groups) {
            if (groups.blocksRaycasts && graphic.RaycastTarget() && graphic.HitTest(w->point)) {
                w->topmost = &graphic;
                if (w->hits) w->hits->push_back(&graphic);
            }
        });
    }
}
}  // namespace

std::vector<Graphic*> UiEventSystem::RaycastAll(glm::vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    RaycastWalk walk{screenPoint, &hits};
    Raycast(walk);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* UiEventSystem::RaycastTopmost(glm::vec2 screenPoint) const {
    RaycastWalk walk{screenPoint};
    Raycast(walk);
    return walk.topmost ? &walk.topmost->GetGameObject() : nullptr;
}

void UiEventSystem::Update() {
    Canvas::UpdateCanvases();
    const InputState& input = engine_.Service<InputState>();
    glm::vec2 position = input.PointerPosition();
    if (input.PointerDown()) {
        if (pressed_) Release(position);  // a release we never saw: finish that press first
        Press(position, input.PointerIsTouch() ? input.Touches().front().id : -1);
    } else if (pressed_) {
        Move(position);
    }
    if (pressed_ && (input.PointerReleased() || !input.PointerHeld())) Release(position);
    if (!pressed_) {
        pointer_.position = position;
        hoverStale_ = true;
    }
}

const PointerEventData& UiEventSystem::Pointer() const {
    if (hoverStale_) {
        hoverStale_ = false;
        pointer_.hovered = RaycastTopmost(pointer_.position);
    }
    return pointer_;
}

void UiEventSystem::Press(glm::vec2 position, std::int64_t pointerId) {
    pointer_ = PointerEventData{};
    hoverStale_ = false;
    pointer_.pointerId = pointerId;
    pointer_.position = pointer_.pressPosition = position;
    GameObject* hit = RaycastTopmost(position);
    pointer_.hovered = pointer_.rawPressTarget = hit;
    pressed_ = true;

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) {
        pointer_.pressTarget = press;
        Execute(press, pointer_, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    } else {
        pointer_.pressTarget = FindHandler<IPointerClickHandler>(hit);
    }
    GameObject* drag = FindHandler<IDragHandler>(hit);
    pointer_.dragTarget = drag;
    Execute(drag, pointer_, &IInitializePotentialDragHandler::OnInitializePotentialDrag,
            "OnInitializePotentialDrag");
}

void UiEventSystem::Move(glm::vec2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.hovered = RaycastTopmost(position);
    hoverStale_ = false;
    GameObject* drag = pointer_.dragTarget.Get();
    if (!drag || pointer_.delta == glm::vec2(0.0f)) return;
    if (!pointer_.dragging) {
        bool far = !pointer_.useDragThreshold ||
                   glm::distance(position, pointer_.pressPosition) >= dragThreshold_;
        if (!far) return;
        pointer_.dragging = true;
        Execute(drag, pointer_, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
    }
    Execute(drag, pointer_, &IDragHandler::OnDrag, "OnDrag");
}

void UiEventSystem::Release(glm::vec2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    GameObject* hit = RaycastTopmost(position);
    pointer_.hovered = hit;
    hoverStale_ = false;
    pressed_ = false;

    GameObject* press = pointer_.pressTarget.Get();
    Execute(press, pointer_, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    if (press && FindHandler<IPointerClickHandler>(hit) == press)
        Execute(press, pointer_, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    if (pointer_.dragging) {
        Execute(pointer_.dragTarget.Get(), pointer_, &IEndDragHandler::OnEndDrag, "OnEndDrag");
        pointer_.dragging = false;
    }
}

}  // namespace engine
