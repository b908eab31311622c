#pragma once
// A value naming one scene asset by its project path
// ("assets/levels/Level_1.scene"). In data files: {"path": "<project path>"}.

#include <string>

#include "engine/core/field_visitor.h"

namespace engine {

struct SceneReference {
    std::string path;

    const std::string& ScenePath() const noexcept { return path; }
    bool IsEmpty() const noexcept { return path.empty(); }
    void Reflect(FieldVisitor& v) { v.Field("path", path); }
    friend bool operator==(const SceneReference&, const SceneReference&) = default;
};

}  // namespace engine
