/*
 * Exercises materials alone and through MeshRenderer: names that alias fields, storage per kind,
 * reading from JSON and copying with an object. The last test covers world bounds, which depend on
 * both the mesh description and the transform.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// A minimal read context: references are ignored, templates load as null, and errors are collected
// with their JSON path in front for the tests to inspect.
class ErrorsOnly : public ReadContext {
 public:
  void DeferReference(const std::string&, std::function<void(Object*, Component*)>, const std::string&) override {}
  Object* LoadTemplate(const std::string&) override { return nullptr; }
  void Error(const std::string& message) override { errors.push_back(jsonPath + ": " + message); }
  std::vector<std::string> errors;
};

TEST(Material, BuiltInColourNamesAliasTheFields) {
  Material m;
  EXPECT_TRUE(m.HasProperty("_Color"));
  m.SetColor("_Color", Color(1, 0, 0, 0.5F));
  EXPECT_EQ(m.color, Color(1, 0, 0, 0.5F));
  // Changes the field directly: the read by name must see the new green, which a separately stored
  // copy would miss.
  m.color.g = 1;
  EXPECT_EQ(m.GetColor("_Color"), Color(1, 1, 0, 0.5F));
  m.SetVector("_EmissionColor", Vec4(0.1F, 0.2F, 0.3F, 1));
  EXPECT_EQ(m.emission, Color(0.1F, 0.2F, 0.3F, 1));
  EXPECT_TRUE(m.colors.empty()) << "aliases are not stored twice";
}

TEST(Material, NamedPropertiesAreStoredPerKindAndByStableId) {
  Material m;
  EXPECT_FALSE(m.HasProperty("_Cutoff"));
  EXPECT_EQ(m.GetFloat("_Cutoff"), 0.0F);
  EXPECT_EQ(m.cutoff(), 0.0F) << "no cutoff set: nothing is discarded";
  const int cutoffId = Material::PropertyToID("_Cutoff");
  EXPECT_EQ(Material::PropertyToID("_Cutoff"), cutoffId);
  EXPECT_NE(Material::PropertyToID("_Other"), cutoffId);
  m.SetFloat(cutoffId, 0.25F);
  EXPECT_TRUE(m.HasProperty("_Cutoff"));
  EXPECT_EQ(m.cutoff(), 0.25F);
  m.SetVector("_CenterScreenPosition", Vec4(10, 20, 0, 0));
  EXPECT_EQ(m.GetVector("_CenterScreenPosition"), Vec4(10, 20, 0, 0));
  EXPECT_EQ(m.GetColor("_CenterScreenPosition"), Color(10, 20, 0, 0)) << "vectors read back as colours";
  // The lookup tries vectors, then colours, and ends at the clear colour, which is four zeros.
  EXPECT_EQ(m.GetVector("_Missing"), Vec4(0));
}

TEST(Material, ReadsFromContentAndIsCopiedPerRenderer) {
  World world;
  Object* original = world.CreateObject("ring");
  auto* renderer = original->AddComponent<MeshRenderer>();
  ErrorsOnly ctx;
  const Json j = Json::parse(R"({"mesh": {"type": "Torus", "minorRadius": 0.05},
      "material": {"color": "#ff000080", "transparent": true, "floats": {"_Cutoff": 0.5}}})");
  ASSERT_TRUE(ReadFields(j, *renderer, ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);
  EXPECT_EQ(renderer->mesh.type, PrimitiveType::Torus);
  // The last two hex digits are alpha: 0x80 is 128, so the value is 128 / 255, about 0.502.
  EXPECT_FLOAT_EQ(renderer->material.color.a, 128.0F / 255.0F);
  EXPECT_TRUE(renderer->material.transparent);
  EXPECT_EQ(renderer->material.cutoff(), 0.5F);

  Object* copy = world.Instantiate(*original);
  auto* copied = copy->GetComponent<MeshRenderer>();
  // Only the copy changes; a material shared by both would make the original read 0.9 too.
  copied->material.SetFloat("_Cutoff", 0.9F);
  EXPECT_EQ(renderer->material.cutoff(), 0.5F) << "each renderer owns its material";
  EXPECT_EQ(copied->mesh, renderer->mesh);

  // The unknown key must fail the read and be named in the error, not be skipped silently.
  const Json bad = Json::parse(R"({"material": {"colour": "#fff"}})");
  EXPECT_FALSE(ReadFields(bad, *renderer, ctx));
  ASSERT_FALSE(ctx.errors.empty());
  EXPECT_NE(ctx.errors.back().find("colour"), std::string::npos);
}

TEST(MeshRenderer, WorldBoundsFollowTheTransform) {
  World world;
  Object* o = world.CreateObject("box");
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh.size = {2, 1, 1};
  o->transform().SetPosition({0, 0, 5});
  // A quarter turn about Y lays the 2-unit X side along Z: a half extent of 1 around z = 5 gives 4
  // to 6. The 1-unit Z side now spans X, from -0.5 to 0.5.
  o->transform().SetEulerAngles({0, 90, 0});
  const MeshBounds b = r->bounds();
  EXPECT_NEAR(b.min.z, 4.0F, 1e-4F);
  EXPECT_NEAR(b.max.z, 6.0F, 1e-4F);
  EXPECT_NEAR(b.max.x, 0.5F, 1e-4F);
  // Local bounds are cached per mesh description, so this edit must trigger a recompute: half of 4
  // is 2, and 5 + 2 is 7.
  r->mesh.size = {4, 1, 1};
  EXPECT_NEAR(r->bounds().max.z, 7.0F, 1e-4F) << "bounds follow mesh edits";
}

}  // namespace
}  // namespace engine
