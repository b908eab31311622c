#pragma once
// ViewCenter: marks the visual centre of a block. The level preparation moves
// it onto the block's cell centre at ground level, and the preview drawer puts
// it on its stage's origin. No data and no behaviour.

#include "engine/core/component.h"

class ViewCenter : public engine::Component {
    DEFLECT_COMPONENT(ViewCenter)
};
