#pragma once
// BoardEdgeAnchor: keeps a location's props beside the board being played,
// whatever its size. Every board starts at the origin (the centre of its
// near-left cell) and grows along +x and +z, with a ring of pits (holes)
// round it one cell out. Before its first frame the anchor moves its object
// by how far the board's right (Edge Right: along x) or far (Edge Far: along
// z) cells lie from the origin, measured from the outermost hole less one
// CellSize. So props laid out beside a one-cell board stand as far beside a
// board of any size, and never on it. With no hole in the loaded scenes the
// object stays where it is. It moves once and does nothing after.

#include "engine/core/component.h"

enum class BoardEdge { Right, Far };

class BoardEdgeAnchor : public engine::Component {
    DEFLECT_COMPONENT(BoardEdgeAnchor)
public:
    BoardEdge Edge = BoardEdge::Right;
    float CellSize = 5.0f;

    void Start() override;

    // "Edge" (0 Right, 1 Far), "CellSize".
    void Reflect(engine::FieldVisitor& v) override;
};
