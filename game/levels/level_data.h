#pragma once
// One entry of the level catalogue.

#include "engine/core/field_visitor.h"
#include "engine/core/scene_reference.h"

class LevelData {
public:
    // The level's own scene.
    engine::SceneReference Scene;
    // The location scene the level is played in; it becomes the active scene.
    engine::SceneReference Location;
    int Width = 0;
    // The block-exit limit: when the ball has left this many blocks, the level is lost.
    int Height = 0;
    // When set, the main camera is moved to height CameraY at level start.
    bool overrideCameraY = false;
    float CameraY = 0.0f;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("Scene", Scene);
        v.Field("Location", Location);
        v.Field("Width", Width);
        v.Field("Height", Height);
        v.Field("overrideCameraY", overrideCameraY);
        v.Field("CameraY", CameraY);
    }
};
