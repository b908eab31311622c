#include "game/ui/board_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/orientation_layout.h"
#include "game/ui/slide_in.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
// The reserve area of a level lies below this z, off the board.
constexpr float kReserveAreaZ = -10.0f;

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

engine::Rect BoardFraming::ComputeFreeArea() const {
    engine::Platform& platform = engine::Engine::Current().GetPlatform();
    const glm::vec2 screen(platform.ScreenSize());
    const glm::vec4 insets = platform.SafeAreaInsets();  // left, bottom, right, top
    float left = insets.x, bottom = insets.y, right = screen.x - insets.z, top = screen.y - insets.w;
    const float middle = (bottom + top) * 0.5f, centre = (left + right) * 0.5f;
    // A screen wider than tall has its interface in columns beside the board.
    const bool columns = screen.x > screen.y;
    for (const auto& ref : reserved) {
        engine::RectTransform* rect = ref.Get();
        if (!rect) continue;
        // A hidden one gets no frame calls: put it where it will show.
        if (!rect->GetGameObject().ActiveInHierarchy())
            if (auto* layout = rect->GetGameObject().GetComponent<OrientationLayout>()) layout->Arrange();
        const auto* slide = rect->GetGameObject().GetComponent<UI::SlideIn>();
        // One that slides in is measured where it comes to rest.
        const engine::Rect r = slide && slide->IsMoving() ? slide->RestingScreenRect() : rect->ScreenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        if (columns) {
            if (r.Center().x >= centre) {
                right = std::min(right, r.x);
            } else {
                left = std::max(left, r.x + r.width);
            }
        } else if (r.Center().y >= middle) {
            top = std::min(top, r.y);
        } else {
            bottom = std::max(bottom, r.y + r.height);
        }
    }
    left += margin, right -= margin, bottom += margin, top -= margin;
    return engine::Rect::MinMax({left, bottom}, {std::max(left + 1.0f, right), std::max(bottom + 1.0f, top)});
}

bool BoardFraming::CollectBoard() {
    corners_.clear();
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (!root) return false;
    glm::vec2 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    bool any = false;
    auto add = [&](const glm::vec3& cell) {
        min = glm::min(min, glm::vec2(cell.x, cell.z));
        max = glm::max(max, glm::vec2(cell.x, cell.z));
        any = true;
    };
    for (const auto& point : root->SnapPoints())
        if (point) add(point->BlockPosition());
    const int ground = engine::LayerMask::NameToLayer("Ground");
    // Cells of the reserve area (below z = -10, off the board) hold blocks for the panel only.
    for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>())
        if (box->GetGameObject().Layer() == ground && box->GetTransform().Position().z >= kReserveAreaZ)
            add(box->GetTransform().Position());
    if (!any) return false;
    min -= glm::vec2(ringMargin);
    max += glm::vec2(ringMargin);
    for (float y : {0.0f, blockHeight})
        for (float x : {min.x, max.x})
            for (float z : {min.y, max.y}) corners_.emplace_back(x, y, z);
    framedRoot_ = root;
    framedPoints_ = root->SnapPoints().size();
    return true;
}

void BoardFraming::Frame() {
    engine::Camera* cam = camera ? camera.Get() : GetGameObject().GetComponent<engine::Camera>();
    if (!cam || corners_.empty()) return;
    engine::Transform& t = cam->GetTransform();
    const glm::vec3 forward = t.Forward(), right = t.Right(), up = t.Up();
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners_) centre += c;
    centre /= static_cast<float>(corners_.size());
    const float screenHeight = static_cast<float>(cam->PixelHeight());
    const float pixelsPerUnitAtOne = screenHeight * 0.5f / std::tan(cam->FieldOfView() * kDegToRad * 0.5f);

    auto bounds = [&](engine::Rect& out) {
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const glm::vec3& c : corners_) {
            const glm::vec3 s = cam->WorldToScreenPoint(c);
            if (s.z <= 0.0f) return false;
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        out = engine::Rect::MinMax(lo, hi);
        return true;
    };
    // At distance `d` behind the board's centre, shifted across the view until
    // the board's picture is centred on the free area; true when it fits there.
    auto place = [&](float d) {
        glm::vec2 shift(0.0f);
        engine::Rect b;
        for (int i = 0; i < 6; ++i) {
            t.SetPosition(centre - forward * d + right * shift.x + up * shift.y);
            if (!bounds(b)) return false;
            const glm::vec2 off = free_.Center() - b.Center();
            shift -= off * (d / pixelsPerUnitAtOne);
        }
        t.SetPosition(centre - forward * d + right * shift.x + up * shift.y);
        return bounds(b) && b.width <= free_.width && b.height <= free_.height;
    };
    float lo = 1.0f, hi = 2000.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (place(mid)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    place(hi);
}

void BoardFraming::LateUpdate() {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    const bool boardChanged = root != framedRoot_.Get() || (root && root->SnapPoints().size() != framedPoints_);
    if (boardChanged && !CollectBoard()) return;
    const engine::Rect area = ComputeFreeArea();
    if (!boardChanged && SameRect(area, free_)) return;
    free_ = area;
    Frame();
}

void BoardFraming::Reflect(engine::FieldVisitor& v) {
    v.Field("camera", camera);
    v.Field("reserved", reserved);
    v.Field("ringMargin", ringMargin);
    v.Field("blockHeight", blockHeight);
    v.Field("margin", margin);
}
