#include "engine/core/owned_assets.h"

#include <unordered_map>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

// The owner behind the facade: one per engine, freed with the engine's
// services (after its scenes), newest asset first.
class AssetStore final : public EngineService {
public:
    explicit AssetStore(Engine&) {}
    ~AssetStore() override {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) owned_.erase(*it);
    }

    void Add(std::unique_ptr<Object> asset) {
        ObjectId id = asset->Id();
        owned_.emplace(id, std::move(asset));
        order_.push_back(id);
    }

    bool Remove(const Object* asset) {
        auto it = asset ? owned_.find(asset->Id()) : owned_.end();
        if (it == owned_.end() || it->second.get() != asset) return false;
        auto node = std::move(it->second);  // freed after the tables are consistent
        owned_.erase(it);
        std::erase(order_, node->Id());
        return true;
    }

    bool Has(const Object* asset) const {
        auto it = asset ? owned_.find(asset->Id()) : owned_.end();
        return it != owned_.end() && it->second.get() == asset;
    }

    std::size_t Size() const noexcept { return owned_.size(); }

private:
    std::unordered_map<ObjectId, std::unique_ptr<Object>> owned_;
    std::vector<ObjectId> order_;
};

AssetStore* StoreOrNull() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindService<AssetStore>() : nullptr;
}

}  // namespace

void OwnedAssets::AdoptObject(std::unique_ptr<Object> asset) {
    if (!asset) throw MissingArgumentError("asset", "OwnedAssets::Adopt was given no object; pass the asset to keep.");
    Engine::Current().Service<AssetStore>().Add(std::move(asset));
}

bool OwnedAssets::Destroy(Object* asset) {
    AssetStore* store = StoreOrNull();
    return store && store->Remove(asset);
}

bool OwnedAssets::Owns(const Object* asset) {
    AssetStore* store = StoreOrNull();
    return store && store->Has(asset);
}

std::size_t OwnedAssets::Count() {
    AssetStore* store = StoreOrNull();
    return store ? store->Size() : 0;
}

}  // namespace engine
