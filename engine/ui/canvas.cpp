#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace engine {
namespace {

void VisitTree(const GameObject& object, CanvasGroupState state,
               const std::function<void(Graphic&, const CanvasGroupState&)>& fn) {
    if (!object.ActiveSelf()) return;
    for (const auto& component : object.Components())
        if (component->IsKind(component_kind::kCanvasGroup))
            state = static_cast<const CanvasGroup&>(*component).Combine(state);
    for (const auto& component : object.Components())
        if (component->IsKind(component_kind::kGraphic) && component->IsActiveAndEnabled())
            fn(static_cast<Graphic&>(*component), state);
    for (Transform* child : object.GetTransform().Children()) VisitTree(child->GetGameObject(), state, fn);
}

// Every layout group on `object` and below, active or not, parents before children.
void CollectLayoutGroups(GameObject& object, std::vector<LayoutGroup*>& groups) {
    for (const auto& component : object.Components())
        if (component->IsKind(component_kind::kLayoutGroup))
            groups.push_back(static_cast<LayoutGroup*>(component.get()));
    for (Transform* child : object.GetTransform().Children()) CollectLayoutGroups(child->GetGameObject(), groups);
}

}  // namespace

void Canvas::SetMatchWidthOrHeight(float match) noexcept { match_ = std::clamp(match, 0.0f, 1.0f); }

void Canvas::SetConstantScaleFactor(float scale) noexcept {
    if (scale > 0) constantScale_ = scale;
}

float Canvas::ScaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
    glm::vec2 screen(Engine::Current().GetPlatform().ScreenSize());
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
    float logWidth = std::log2(screen.x / referenceResolution_.x);
    float logHeight = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(&GetTransform()); }

void Canvas::Refresh() {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    glm::vec2 screen(Engine::Current().GetPlatform().ScreenSize());
    float scale = ScaleFactor();
    glm::vec3 localScale(scale, scale, 1.0f);
    if (rect->LocalScale() != localScale) rect->SetLocalScale(localScale);
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetSizeDelta(screen / scale);
    // A UI root is placed by its anchored position alone.
    rect->SetAnchoredPosition(screen * 0.5f);
    rect->Relayout();  // everything below, whether the root moved or not
    refreshedScreen_ = screen;
    refreshedScale_ = scale;
    refreshedVersion_ = Engine::Current().StructureVersion();
}

void Canvas::RefreshIfChanged() {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    const glm::vec2 screen(Engine::Current().GetPlatform().ScreenSize());
    if (screen == refreshedScreen_ && ScaleFactor() == refreshedScale_ &&
        Engine::Current().StructureVersion() == refreshedVersion_ && rect->AnchoredPosition() == screen * 0.5f)
        return;
    Refresh();
}

// The groups below are collected again only after the hierarchy changed; a
// group on an inactive object or disabled is skipped (active in hierarchy
// covers every object from the canvas down).
void Canvas::ArrangeLayouts() {
    Engine& engine = Engine::Current();
    auto collect = [&] {
        layoutGroups_.clear();
        CollectLayoutGroups(GetGameObject(), layoutGroups_);
        layoutGroupsVersion_ = engine.StructureVersion();
    };
    if (layoutGroupsVersion_ != engine.StructureVersion()) collect();
    for (std::size_t i = 0; i < layoutGroups_.size(); ++i) {
        LayoutGroup* group = layoutGroups_[i];
        if (!group->IsActiveAndEnabled()) continue;
        Engine::Guard("layout of a layout group", [group] { group->ArrangeChildren(); });
        if (layoutGroupsVersion_ == engine.StructureVersion()) continue;
        // A layout changed the hierarchy: go on after this group in the new list
        // (when it is gone, the next frame arranges everything again).
        collect();
        auto at = std::find(layoutGroups_.begin(), layoutGroups_.end(), group);
        if (at == layoutGroups_.end()) break;
        i = static_cast<std::size_t>(at - layoutGroups_.begin());
    }
}

void Canvas::VisitGraphics(const std::function<void(Graphic&, const CanvasGroupState&)>& fn) const {
    const GameObject& object = GetGameObject();
    CanvasGroupState outer;
    if (const Transform* parent = object.GetTransform().Parent())
        outer = CanvasGroup::Resolve(parent->GetGameObject());
    VisitTree(object, outer, fn);
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

const std::vector<Canvas*>& Canvas::RootCanvases() { return CanvasRegistry::Current().RootCanvases(); }

void Canvas::UpdateCanvases() {
    CanvasRegistry& registry = CanvasRegistry::Current();
    // Layout code may disable or destroy canvases: walk a copy (its storage is
    // kept between frames) and skip canvases that have left the registry.
    static std::vector<Canvas*> snapshot;
    snapshot = registry.RootCanvases();
    for (Canvas* canvas : snapshot) {
        const auto& live = registry.Canvases();
        if (std::find(live.begin(), live.end(), canvas) == live.end()) continue;
        canvas->RefreshIfChanged();
        canvas->ArrangeLayouts();
    }
}

void Canvas::SetSortOrder(int order) noexcept {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    if (registry_) registry_->MarkOrderChanged();
}

Canvas::~Canvas() {
    if (registry_) registry_->Remove(*this);
}

void Canvas::OnEnable() {
    CanvasRegistry::Current().Add(*this);
    Refresh();
}

void Canvas::OnDisable() {
    if (registry_) registry_->Remove(*this);
}

void Canvas::Awake() {
    Engine::Current().Service<UiEventSystem>();
    Engine::Current().Service<CanvasRenderer>();
    if (!GetRectTransform())
        throw NotSupportedError("The Canvas on '" + ObjectName() +
                                "' needs a RectTransform; create its object with std::make_unique<RectTransform>().");
}

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("scaleMode", scaleMode_);
    v.Field("referenceResolution", referenceResolution_);
    v.Field("matchWidthOrHeight", match_);
    v.Field("scaleFactor", constantScale_);
    v.Field("sortOrder", sortOrder_);
    match_ = std::clamp(match_, 0.0f, 1.0f);
    if (!(constantScale_ > 0)) constantScale_ = 1.0f;
    if (registry_) registry_->MarkOrderChanged();
}

}  // namespace engine
