#pragma once
// CanvasRegistry: the canvases of the current engine that are enabled on
// active objects of the loaded scenes. Canvases keep it themselves: a Canvas
// joins in OnEnable and leaves in OnDisable (deactivation, disabling,
// destruction and scene unloads all pass through OnDisable), so nothing ever
// has to search the scenes for them.
//
// RootCanvases() lists the outermost of them (no Canvas, enabled or not, on
// an object above) back to front: by SortOrder, lower first; equal orders in
// the engine's stable object order (scene load order, then hierarchy order;
// see engine/core/hierarchy_order.h). The list is worked out again only after
// a canvas joined, left or changed its sort order, or the hierarchy changed;
// reading it otherwise costs nothing and allocates nothing.
//
// Renderers and the UI event system walk it once per frame:
//   for (Canvas* canvas : CanvasRegistry::Current().RootCanvases()) ...
// One registry per engine, made on first use; main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Canvas;

class CanvasRegistry final : public EngineService {
public:
    explicit CanvasRegistry(Engine& engine) : engine_(engine) {}
    ~CanvasRegistry() override;
    CanvasRegistry(const CanvasRegistry&) = delete;
    CanvasRegistry& operator=(const CanvasRegistry&) = delete;

    // The current engine's registry, made if needed. Throws NotSupportedError without an engine.
    static CanvasRegistry& Current();

    // The root canvases, back to front. The reference stays valid until the
    // next call; the pointers until a canvas is disabled or destroyed, so a
    // loop whose body may do either walks a copy.
    const std::vector<Canvas*>& RootCanvases();
    // Every registered canvas, nested ones included, in the order they joined.
    const std::vector<Canvas*>& Canvases() const noexcept { return canvases_; }

    // Called by Canvas as it becomes active and enabled, stops being so, or
    // changes its sort order. Adding twice or removing an unknown canvas does nothing.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void MarkOrderChanged() noexcept { dirty_ = true; }

private:
    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
    std::uint64_t rootsVersion_ = 0;
    bool dirty_ = true;
};

}  // namespace engine
