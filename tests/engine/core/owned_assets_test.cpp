#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/owned_assets.h"
#include "engine/core/ref.h"
#include "engine/platform/headless/headless_world.h"

namespace {

class Blob : public engine::Object {
public:
    explicit Blob(std::string name) : Object(std::move(name)) {}
    std::string_view TypeName() const override { return "Blob"; }
};

TEST(Assets, LiveUntilDestroyedOrTheEngineEnds) {
    engine::Ref<Blob> kept;
    engine::Ref<Blob> freed;
    {
        engine::HeadlessWorld world;
        kept = &engine::OwnedAssets::Create<Blob>("kept");
        freed = &engine::OwnedAssets::Adopt(std::make_unique<Blob>("freed"));
        EXPECT_EQ(engine::OwnedAssets::Count(), 2u);
        EXPECT_TRUE(engine::OwnedAssets::Owns(kept.Get()));

        EXPECT_TRUE(engine::OwnedAssets::Destroy(freed.Get()));
        EXPECT_TRUE(freed.IsEmpty());
        EXPECT_FALSE(engine::OwnedAssets::Destroy(freed.Get()));

        Blob outside("outside");
        EXPECT_FALSE(engine::OwnedAssets::Owns(&outside));
        EXPECT_FALSE(engine::OwnedAssets::Destroy(&outside));
        EXPECT_EQ(kept->Name(), "kept");
    }
    EXPECT_TRUE(kept.IsEmpty());
}

TEST(Assets, AdoptingNothingIsAnError) {
    engine::HeadlessWorld world;
    EXPECT_THROW(engine::OwnedAssets::Adopt(std::unique_ptr<Blob>()), engine::MissingArgumentError);
}

}  // namespace
