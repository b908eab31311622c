#include "engine/ui/canvas_registry.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_order.h"
#include "engine/ui/canvas.h"

namespace engine {

CanvasRegistry::~CanvasRegistry() {
    // Canvases still here outlived their engine's scenes: they must not reach back.
    for (Canvas* canvas : canvases_) canvas->registry_ = nullptr;
}

CanvasRegistry& CanvasRegistry::Current() { return Engine::Current().Service<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvases_.push_back(&canvas);
    canvas.registry_ = this;
    dirty_ = true;
}

void CanvasRegistry::Remove(Canvas& canvas) {
    auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
    if (it == canvases_.end()) return;
    canvases_.erase(it);
    if (canvas.registry_ == this) canvas.registry_ = nullptr;
    dirty_ = true;
}

const std::vector<Canvas*>& CanvasRegistry::RootCanvases() {
    if (!dirty_ && rootsVersion_ == engine_.StructureVersion()) return roots_;
    roots_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->GetRectTransform() && Canvas::RootCanvasOf(canvas->GetGameObject()) == canvas)
            roots_.push_back(canvas);
    // A total order (two root canvases never share an object), so no stable sort is needed.
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return HierarchyBefore(a->GetGameObject(), b->GetGameObject());
    });
    rootsVersion_ = engine_.StructureVersion();
    dirty_ = false;
    return roots_;
}

}  // namespace engine
