#include "game/modules/wires/mesh_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec3;

constexpr float kEps = 1e-4F;

// A board whose plane is the x-y plane of `board` (turned as a test likes), with segments of
// 0.2 units laid once the pointer is 0.2 away from the chain's end.
class MeshDrawingTest : public ::testing::Test {
 protected:
  engine::World world;
  Object* board = world.CreateObject("board");
  MeshDrawing* drawing = nullptr;
  Object* start = nullptr;

  void Build(engine::Quat boardRotation = engine::Quat(1, 0, 0, 0)) {
    board->transform().SetPosition({0, 0, 2});
    board->transform().SetRotation(boardRotation);
    drawing = board->AddComponent<MeshDrawing>();
    drawing->_meshScale = {0.05F, 0.2F, 0.05F};
    drawing->_directionToMouse = 0.2F;
    drawing->_meshMaterial.color = engine::Color::Red();
    drawing->CreateMeshParent();
    drawing->InitMesh();
    start = world.CreateObject("start", board);
    start->transform().SetLocalPosition({-0.5F, 0, 0});
  }
  /// A world point on the board at board-local (x, y).
  Vec3 OnBoard(float x, float y, float lift = 0.0F) const { return board->transform().TransformPoint({x, y, lift}); }
  Vec3 Local(const Object& o) const {
    return drawing->meshPartsParent()->transform().InverseTransformPoint(o.transform().position());
  }
};

TEST_F(MeshDrawingTest, TheTemplateIsAHiddenUnhittableSegmentOfTheConfiguredLength) {
  Build();
  Object* mesh = drawing->templateMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->activeSelf());
  EXPECT_EQ(mesh->layer(), engine::layers::kDrawnWire);
  EXPECT_EQ(mesh->GetComponent<engine::Collider>(), nullptr);
  EXPECT_EQ(mesh->GetComponent<engine::MeshRenderer>()->material.color, engine::Color::Red());
  EXPECT_NEAR(drawing->upOffset(), 0.2F, kEps);
  EXPECT_EQ(drawing->meshPartsParent()->name, "MeshParent");
}

TEST_F(MeshDrawingTest, TheChainGrowsOneSegmentAtATimeFromItsEndTowardsThePointer) {
  Build();
  drawing->SetStartState(*start, start->transform().position());
  ASSERT_EQ(drawing->meshList().size(), 1U);
  const Vec3 firstEnd = Local(*drawing->lastParentMesh());

  // The pointer is far to the right: each segment still advances exactly one length.
  const Vec3 pointer = OnBoard(0.8F, firstEnd.y);
  for (int i = 1; i <= 3; ++i) {
    Object* segment = drawing->Draw(pointer);
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->activeSelf());
    EXPECT_EQ(segment->layer(), engine::layers::kDrawnWire);
    const Vec3 end = Local(*drawing->lastParentMesh());
    EXPECT_NEAR(end.x, firstEnd.x + 0.2F * static_cast<float>(i), kEps);
    EXPECT_NEAR(end.y, firstEnd.y, kEps);
    EXPECT_NEAR(end.z, 0.0F, kEps);
    // The segment lies along the way it grew and spans from the previous end to the new one.
    EXPECT_NEAR(glm::dot(segment->transform().up(), board->transform().right()), 1.0F, kEps);
    EXPECT_NEAR(Local(*segment).x, end.x - 0.1F, kEps);
  }
  EXPECT_EQ(drawing->meshList().size(), 4U);
}

TEST_F(MeshDrawingTest, TheWireStaysOnTheBoardPlaneWhenTheBoardIsTurned) {
  Build(engine::QuatFromEulerDegrees({30, 60, 20}));
  drawing->SetStartState(*start, start->transform().position());
  // Aim up the board, with the pointer lifted off it: only the way along the board counts.
  const Vec3 pointer = OnBoard(-0.5F, 1.0F, -0.3F);
  Object* segment = drawing->Draw(pointer);
  EXPECT_NEAR(Local(*drawing->lastParentMesh()).z, 0.0F, kEps);
  EXPECT_NEAR(glm::dot(segment->transform().up(), board->transform().up()), 1.0F, kEps);
}

struct CanDrawCase {
  const char* name;
  float x;
  float y;
  float lift;
  bool canDraw;
};

class MeshDrawingCanDrawTest : public MeshDrawingTest, public ::testing::WithParamInterface<CanDrawCase> {};

TEST_P(MeshDrawingCanDrawTest, OnlyTheDistanceAlongTheBoardCounts) {
  const CanDrawCase& c = GetParam();
  Build(engine::QuatFromEulerDegrees({0, 45, 0}));
  drawing->SetStartState(*start, start->transform().position());
  const Vec3 end = Local(*drawing->lastParentMesh());
  EXPECT_EQ(drawing->IsCanDraw(OnBoard(end.x + c.x, end.y + c.y, c.lift)), c.canDraw);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshDrawingCanDrawTest,
    ::testing::Values(CanDrawCase{"AtTheEnd", 0, 0, 0, false}, CanDrawCase{"JustShort", 0.19F, 0, 0, false},
                      CanDrawCase{"JustPast", 0, -0.201F, 0, true}, CanDrawCase{"Diagonal", 0.15F, 0.15F, 0, true},
                      CanDrawCase{"FarOffTheBoardOnly", 0.1F, 0, 5.0F, false}),
    [](const ::testing::TestParamInfo<CanDrawCase>& info) { return std::string(info.param.name); });

TEST_F(MeshDrawingTest, DrawingToAPointLaysOneMoreThanTheWholeLengthsBetween) {
  Build();
  drawing->SetStartState(*start, start->transform().position());
  const Vec3 target = OnBoard(0.35F, 0.0F);  // 0.85 from the first segment: four whole lengths
  const std::vector<Object*> laid = drawing->DrawToPoint(target);
  EXPECT_EQ(laid.size(), 5U);
  EXPECT_EQ(drawing->lastMesh(), laid.back());
  EXPECT_EQ(drawing->meshList().size(), 6U);
}

TEST_F(MeshDrawingTest, DestroyingTheChainRemovesEverySegmentAndTheNextChainStartsAfresh) {
  Build();
  drawing->SetStartState(*start, start->transform().position());
  drawing->Draw(OnBoard(0.5F, 0.0F));
  drawing->Draw(OnBoard(0.5F, 0.0F));
  const size_t before = drawing->meshPartsParent()->childCount();
  ASSERT_EQ(before, 3U);

  drawing->DestroyMeshes();
  EXPECT_TRUE(drawing->meshList().empty());
  EXPECT_EQ(drawing->lastMesh(), nullptr);
  world.TickFrames(1);  // removal happens at the end of the frame
  EXPECT_EQ(drawing->meshPartsParent()->childCount(), 0U);
  EXPECT_NE(drawing->templateMesh(), nullptr);

  // A new chain does not continue from where the old one ended.
  Object* other = world.CreateObject("other", board);
  other->transform().SetLocalPosition({0.4F, 0.4F, 0});
  drawing->SetStartState(*other, other->transform().position());
  const Vec3 end = Local(*drawing->lastParentMesh());
  EXPECT_NEAR(end.x, 0.4F, kEps);
  EXPECT_NEAR(end.y, 0.5F, kEps);
  EXPECT_EQ(drawing->meshList().size(), 1U);
}

}  // namespace
}  // namespace game
