#include "game/ball/ball_types.h"

#include "engine/data/type_registry.h"
#include "game/ball/ball.h"
#include "game/ball/ball_view.h"
#include "game/ball/bezier_mover.h"
#include "game/ball/block_reaction.h"
#include "game/ball/collider_linker.h"
#include "game/ball/curved_base_block.h"
#include "game/ball/flat_reflector.h"
#include "game/ball/gates.h"
#include "game/ball/hole.h"
#include "game/ball/reflector.h"
#include "game/ball/reflector_view.h"
#include "game/ball/turn.h"

void RegisterBallTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<Ball>();
    TypeRegistry::RegisterComponent<ColliderLinker>();
    TypeRegistry::RegisterComponent<Reflector>();
    TypeRegistry::RegisterComponent<FlatReflector>();
    TypeRegistry::RegisterComponent<ReflectorView>();
    TypeRegistry::RegisterComponent<Turn>();
    TypeRegistry::RegisterComponent<Hole>();
    TypeRegistry::RegisterComponent<Gates>();
    TypeRegistry::RegisterComponent<CurvedBaseBlock>();
    TypeRegistry::RegisterComponent<BezierMover>();
    TypeRegistry::RegisterComponent<BlockReaction>();
    TypeRegistry::RegisterComponent<BallView>();
}
