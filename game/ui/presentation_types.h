#pragma once

// Registers the presentation components (GOActivator, BoneAttacher,
// ViewCenter, ToWorldAttacher, VertMinusCameraFOV) with the type registry.
void RegisterPresentationTypes();
