#include <gtest/gtest.h>

#include <string>

#include "engine/base/errors.h"
#include "engine/core/owned_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Material;
using engine::MeshRenderer;

TEST(Material, FloatPropertiesAreSetAndRead) {
    Material m("Block");
    EXPECT_TRUE(m.HasProperty("_Metallic"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Metallic"), 0.0f);
    m.SetFloat("_Metallic", 0.8f);
    EXPECT_FLOAT_EQ(m.Metallic(), 0.8f);
    m.SetFloat("_Glow", 2.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2.5f);

    for (const char* name : {"_Metallic", "_Glow"}) EXPECT_TRUE(m.HasProperty(name)) << name;
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    try {
        m.GetFloat("_Glossiness");
        FAIL() << "a float that was never set must not read as a value";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Material 'Block' has no float property '_Glossiness'; set it first or check the name.");
    }
}

class InstanceMaterials : public ::testing::Test {
protected:
    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
    Material& shared = [] () -> Material& {
        auto& m = engine::OwnedAssets::Create<Material>("Reflector");
        m.SetColor({1, 0, 0, 1});
        m.SetMetallic(0.7f);
        m.SetFloat("_Glow", 2.0f);
        return m;
    }();
    MeshRenderer& Renderer(const char* name) {
        auto& r = engine::GameObject::Create(name).AddComponent<MeshRenderer>();
        r.SetSharedMaterial(&shared);
        return r;
    }
};

TEST_F(InstanceMaterials, GetMaterialGivesTheRendererItsOwnCopy) {
    auto& a = Renderer("a");
    auto& b = Renderer("b");

    Material& own = a.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(own.Name(), "Reflector (Own)");
    EXPECT_EQ(own.Color(), shared.Color());
    EXPECT_FLOAT_EQ(own.GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(a.SharedMaterial(), &own);
    EXPECT_EQ(&a.GetMaterial(), &own);  // made once

    own.SetMetallic(0.0f);
    EXPECT_FLOAT_EQ(shared.Metallic(), 0.7f);
    EXPECT_EQ(b.SharedMaterial(), &shared);

    engine::Ref<Material> held(&own);
    engine::Destroy(&a.GetGameObject());
    world.Step();
    EXPECT_TRUE(held.IsEmpty());  // freed with its renderer
    EXPECT_TRUE(engine::IsAlive(engine::Ref<Material>(&shared)));
}

// The flash's own-copy step: copy the material at an index, swap it into a copy
// of the shared list, give the list back.
TEST_F(InstanceMaterials, ACopyPutIntoTheSharedListLeavesOtherUsersAlone) {
    auto& base = engine::OwnedAssets::Create<Material>("Base");
    auto& a = Renderer("a");
    auto& b = Renderer("b");
    a.SetSharedMaterials({&base, &shared});
    b.SetSharedMaterials({&base, &shared});

    Material& mat = Material::CreateCopy(*a.SharedMaterials()[1]);
    auto list = a.SharedMaterials();
    list[1] = &mat;
    a.SetSharedMaterials(list);
    mat.SetFloat("_Metallic", 0.0f);

    EXPECT_EQ(a.SharedMaterials()[1], &mat);
    EXPECT_EQ(a.SharedMaterials()[0], &base);
    EXPECT_EQ(b.SharedMaterials()[1], &shared);
    EXPECT_FLOAT_EQ(shared.Metallic(), 0.7f);
    EXPECT_TRUE(engine::OwnedAssets::Owns(&mat));
}

// A copy made ahead stays out of the list until GetMaterial takes it, with
// the shared material's values as they are then; a copy made for a material
// that has left the slot is not used.
TEST_F(InstanceMaterials, APreparedCopyIsTakenUpToDateByGetMaterial) {
    auto& a = Renderer("a");
    a.PrepareOwnMaterial();
    EXPECT_EQ(a.SharedMaterial(), &shared);  // still drawn with the shared one
    shared.SetMetallic(0.4f);
    Material& own = a.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_TRUE(a.OwnsMaterial(&own));
    EXPECT_EQ(own.Name(), "Reflector (Own)");
    EXPECT_FLOAT_EQ(own.Metallic(), 0.4f);
    EXPECT_EQ(&a.GetMaterial(), &own);

    auto& b = Renderer("b");
    b.PrepareOwnMaterial();
    shared.SetFloat("_Rim", 1.5f);  // a property the copy has not got
    Material& ownB = b.GetMaterial();
    EXPECT_FLOAT_EQ(ownB.GetFloat("_Rim"), 1.5f);
    EXPECT_NE(&ownB, &own);

    auto& other = engine::OwnedAssets::Create<Material>("Other");
    auto& c = Renderer("c");
    c.PrepareOwnMaterial();
    c.SetSharedMaterial(&other);
    EXPECT_EQ(c.GetMaterial().Name(), "Other (Own)");
    EXPECT_THROW(c.PrepareOwnMaterial(1), std::out_of_range);
}

TEST_F(InstanceMaterials, EmptySlotsAndBadIndices) {
    auto& bare = engine::GameObject::Create("bare").AddComponent<MeshRenderer>();
    Material& own = bare.GetMaterial();
    EXPECT_EQ(own.Name(), "Default (Own)");
    EXPECT_EQ(bare.MaterialCount(), 1);
    EXPECT_THROW(bare.GetMaterial(1), std::out_of_range);
    EXPECT_THROW(Renderer("a").GetMaterial(-1), std::out_of_range);
}

}  // namespace
