#pragma once

// Registers the ball's and the blocks' component types with the type
// registry, so that scene and prefab files can name them and Instantiate can
// clone them. Call once at start-up; repeating it is harmless.
void RegisterBallTypes();
