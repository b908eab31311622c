#include "game/util/random_extensions.h"

#include "engine/core/random.h"

namespace Utility::RandomExtensions {

const GetRandomDelegate& DefaultRandomMethod() {
    static const GetRandomDelegate method = [] { return engine::Random::Range(0, 101); };
    return method;
}

}  // namespace Utility::RandomExtensions
