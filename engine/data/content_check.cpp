#include "engine/data/content_check.h"

#include <exception>

#include "engine/data/assets.h"
#include "engine/data/json_scene_loader.h"
#include "engine/data/project.h"

namespace engine {
namespace {

std::vector<ContentFault>& FoundFaults() {
    static std::vector<ContentFault> faults;
    return faults;
}

bool IsScene(const std::string& path) {
    const auto& ext = JsonSceneLoader::kExtension;
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace

const std::vector<ContentFault>& ContentCheck::Run() {
    auto& faults = FoundFaults();
    faults.clear();
    for (const std::string& path : Project::ListFiles("assets", "")) {
        try {
            if (IsScene(path)) JsonSceneLoader::CheckSceneFile(path);
            else if (Assets::CanLoad(path)) Assets::LoadObject(path);
        } catch (const std::exception& e) {
            faults.push_back(ContentFault{path, e.what()});
        }
    }
    return faults;
}

const std::vector<ContentFault>& ContentCheck::Faults() { return FoundFaults(); }

const ContentFault* ContentCheck::FaultOf(std::string_view path) {
    for (const ContentFault& fault : FoundFaults())
        if (fault.file == path) return &fault;
    return nullptr;
}

void ContentCheck::Clear() { FoundFaults().clear(); }

}  // namespace engine
