#pragma once
// How one haptic pulse is played.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

struct HapticOptions {
    // On a device without haptic hardware, vibrate plainly instead.
    bool fallbackToVibration = false;
    // Also rumble a connected game controller.
    bool rumbleController = false;
    // The component that owns any timed work the pulse needs (a rumble that
    // must be stopped later): the work ends early when the owner is destroyed.
    // Empty: the work belongs to no one and always runs to its end.
    Ref<Component> owner;
    // The controller to rumble; -1 for every connected one.
    int controllerId = -1;
};

}  // namespace engine
