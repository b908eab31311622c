/*
 * Moves its object once, along x or z, by the distance from one CellSize out to the outermost hole
 * on that axis.
 */
#include "game/levels/board_edge_anchor.h"

#include <algorithm>

#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "game/ball/hole.h"

void BoardEdgeAnchor::Start() {
    bool any = false;
    float outermost = 0.0f;
    for (Hole* hole : engine::FindObjectsOfType<Hole>()) {
        const glm::vec3 p = hole->GetTransform().Position();
        const float along = Edge == BoardEdge::Right ? p.x : p.z;
        // The first hole replaces the starting 0, which is no real position.
        outermost = any ? std::max(outermost, along) : along;
        any = true;
    }
    if (!any) return;
    // With CellSize 5 and the outermost hole at 20 the shift is 15; a negative result becomes 0.
    const float shift = std::max(outermost - CellSize, 0.0f);
    engine::Transform& self = GetTransform();
    glm::vec3 p = self.LocalPosition();
    (Edge == BoardEdge::Right ? p.x : p.z) += shift;
    self.SetLocalPosition(p);
}

void BoardEdgeAnchor::Reflect(engine::FieldVisitor& v) {
    v.Field("Edge", Edge);
    v.Field("CellSize", CellSize);
}
