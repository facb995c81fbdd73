/*
 * Checks the renderer by the pixels it produces. A fixture opens a small hidden window on a fresh
 * world, the picture tests arrange meshes, lights, cameras or queued UI items in it, and a shared
 * helper ticks one frame, saves a screenshot and loads it back for comparison. Scene changes have
 * to be made before that helper runs, and UI items and particles have to be posted again for each
 * frame because the draw queue is emptied. Pixel coordinates count from the lower-left corner,
 * matching camera screen points.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/test_picture.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

// The tests hard-code pixels derived from this size: (60, 100) is the centre, where a mesh on the
// camera's axis appears, and (2, 2) is a corner the meshes leave free. Changing the size means
// changing those numbers too.
constexpr int kWidth = 120;
constexpr int kHeight = 200;

// The main camera's background from SetUp, so this colour at a pixel means nothing was drawn
// there.
constexpr Rgb kBlue{0, 0, 255};

// The raw pointers refer to objects that belong to the world member and are not deleted here. A
// failure or skip in SetUp keeps the test body from running, so bodies can use them without null
// checks.
class RendererTest : public ::testing::Test {
 protected:
  // The video driver has to be chosen before Create, because SDL reads the variable when its video
  // part starts. An existing DISPLAY or SDL_VIDEODRIVER setting is left alone.
  void SetUp() override {
    // Without an X display, SDL's offscreen driver still gives a GL ES context.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    RendererOptions options;
    options.window.width = kWidth;
    options.window.height = kHeight;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.resizable = false;
    // Read here from the member, so a derived fixture has to set it in its constructor; by the
    // time a test body runs the renderer already exists.
    options.perPixelLighting = perPixelLighting;
    renderer = Renderer::Create(world, options);
    if (!renderer) {
      // Only a missing display or context is a reason to skip; a renderer that fails on
      // a working context is a failure.
      if (Window::Create(options.window)) FAIL() << "the renderer failed on a working GL ES 3 context";
      GTEST_SKIP() << "no display or no OpenGL ES 3 context";
    }
    // Full white ambient light and no lights: surfaces show their colour exactly.
    renderer->SetAmbientLight(Color(1, 1, 1, 1));
    cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 1, 1);
    // One file per test name; repeated Render calls within a test write over it.
    shot = (shots / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png")).string();
  }

  // Returns the component so that callers can still adjust mesh, material or transform before the
  // next Render. The object stays in the world for the rest of the test.
  MeshRenderer* AddMesh(const char* name, PrimitiveType type, Vec3 position, Color color, int layer = 0) {
    Object* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.type = type;
    r->material.color = color;
    return r;
  }

  /// The main camera keeps the default layer; a second one, drawn later and clearing depth
  /// only, sees the 3D-interface layer.
  Camera* AddOverlayCamera() {
    // Each camera gets one layer bit, so a mesh is drawn by exactly one of the two and its pixels
    // tell which camera drew it. Tests that set depth to -1 afterwards turn the drawing order
    // round.
    camera->cullingMask = 1u << layers::kDefault;
    auto* overlay = world.CreateObject("overlay")->AddComponent<Camera>();
    overlay->cullingMask = 1u << layers::kUI3D;
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 1;
    return overlay;
  }

  // The screenshot is drawn again from the world as it stands, so it follows the tick directly
  // with no change in between. The checks are non-fatal: a bad picture is reported and the test
  // goes on to its own pixel checks.
  std::unique_ptr<Picture> Render() {
    world.TickFrames(1);
    EXPECT_TRUE(renderer->Screenshot(shot));
    auto picture = std::make_unique<Picture>(shot);
    EXPECT_TRUE(picture->ok());
    EXPECT_EQ(picture->width(), kWidth);
    EXPECT_EQ(picture->height(), kHeight);
    return picture;
  }

  World world;
  Renderer* renderer = nullptr;
  Object* cameraObject = nullptr;
  Camera* camera = nullptr;
  // Has to hold its final value before SetUp runs.
  bool perPixelLighting = false;
  engine::testing::TempDir shots{"defuse_render"};
  std::string shot;
};

// Does not call Render, as the first check needs a renderer that has not drawn a frame yet.
TEST_F(RendererTest, ScreenshotBeforeAnyFrameFailsAndScreenMatchesTheWindow) {
  EXPECT_FALSE(renderer->Screenshot(shot));
  EXPECT_EQ(world.screen().width, kWidth);
  EXPECT_EQ(world.screen().height, kHeight);
  EXPECT_NE(world.GetSystem<DrawQueue>(), nullptr);
}

TEST_F(RendererTest, ClearsToTheCameraBackground) {
  // Channels scale by 255: 0.2, 0.4 and 0.6 become 51, 102 and 153. Two opposite corners and the
  // centre stand for the whole window.
  camera->backgroundColor = Color(0.2F, 0.4F, 0.6F, 1);
  const auto pic = Render();
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {60, 100}})
    ExpectColor(pic->At(x, y), {51, 102, 153}, 1);
}

TEST_F(RendererTest, BoxInFrontShowsAtTheCentreAndIsLitByLights) {
  // The fixture's full white ambient would already show the box at full red and hide any effect of
  // the light. At 0.2 the unlit box reads 0.2 * 255 = 51, well apart from the lit 255.
  renderer->SetAmbientLight(Color(0.2F, 0.2F, 0.2F, 1));
  AddMesh("box", PrimitiveType::Box, {0, 0, 5}, Color::Red());
  Object* sun = world.CreateObject("sun");
  sun->AddComponent<Light>();  // shines along +Z, onto the box's front
  const auto pic = Render();
  ExpectColor(pic->At(60, 100), {255, 0, 0});
  ExpectColor(pic->At(2, 2), kBlue, 1);

  sun->GetComponent<Light>()->SetEnabled(false);
  const auto dark = Render();
  {
    SCOPED_TRACE("ambient light only");
    ExpectColor(dark->At(60, 100), {51, 0, 0});
  }
}

// The fragment stage lights with the same shared code as the vertex stage.
class PerPixelRendererTest : public RendererTest {
 protected:
  // Base members are initialised before this body runs and SetUp is called only after
  // construction, so the value set here is the one the renderer is created with.
  PerPixelRendererTest() { perPixelLighting = true; }
};

// Same scene and same expected colours as the per-vertex test, so a difference between the two
// lighting paths shows up as a failure in one of them.
TEST_F(PerPixelRendererTest, LightsTheBoxLikeThePerVertexPath) {
  renderer->SetAmbientLight(Color(0.2F, 0.2F, 0.2F, 1));
  AddMesh("box", PrimitiveType::Box, {0, 0, 5}, Color::Red());
  Object* sun = world.CreateObject("sun");
  sun->AddComponent<Light>();
  ExpectColor(Render()->At(60, 100), {255, 0, 0});
  sun->GetComponent<Light>()->SetEnabled(false);
  ExpectColor(Render()->At(60, 100), {51, 0, 0});
}

TEST_F(RendererTest, SmallMeshesDrawInOneBatchWithTheirOwnColoursAndFacing) {
  renderer->SetAmbientLight(Color(0.2F, 0.2F, 0.2F, 1));
  world.CreateObject("sun")->AddComponent<Light>();  // shines along +Z, onto the fronts
  // Each case differs in something a shared draw has to carry per mesh: colour, emission or a
  // mirrored scale.
  struct Case {
    float x;
    Color color;
    Color emission;
    Vec3 scale;
    Rgb expected;
  };
  // The black box reflects no light, so its colour comes from emission alone: 0.5 * 255 rounds to
  // 128. A scale of -1 on one axis reverses the triangles' winding, which is what face culling
  // goes by.
  const Case cases[] = {
      {-1.0F, Color::Red(), Color::Black(), Vec3(1), {255, 0, 0}},
      // Mirrored: drawn with its back faces culled it would show its unlit inside.
      {0.0F, Color::Green(), Color::Black(), Vec3(-1, 1, 1), {0, 255, 0}},
      {1.0F, Color::Black(), Color(0.5F, 0.5F, 0, 1), Vec3(1), {128, 128, 0}},
  };
  for (const Case& c : cases) {
    MeshRenderer* r = AddMesh("part", PrimitiveType::Box, {c.x, 0, 5}, c.color);
    // Boxes 0.6 wide at a spacing of 1 leave gaps of 0.4, so no case covers another's sample
    // point.
    r->mesh.size = Vec3(0.6F);
    r->material.emission = c.emission;
    r->transform().SetLocalScale(c.scale);
  }
  const auto pic = Render();
  EXPECT_EQ(renderer->drawCalls(), 1) << "untextured opaque meshes share a draw";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // The front face lies half the box's size before its centre: 5 - 0.3 = 4.7. Projecting that
    // point gives the pixel in the middle of the visible face.
    const Vec3 p = camera->WorldToScreenPoint({c.x, 0, 4.7F});
    ExpectColor(pic->At(static_cast<int>(p.x), static_cast<int>(p.y)), c.expected);
  }
}

TEST_F(RendererTest, CullingMaskHidesLayers) {
  AddMesh("box", PrimitiveType::Box, {0, 0, 5}, Color::Red(), layers::kBomb);
  // First every layer except the box's, then only the box's, so the mask is checked in both
  // directions.
  camera->cullingMask = ~(1u << layers::kBomb);
  ExpectColor(Render()->At(60, 100), kBlue, 1);
  camera->cullingMask = 1u << layers::kBomb;
  ExpectColor(Render()->At(60, 100), {255, 0, 0});
}

TEST_F(RendererTest, CamerasComposeByDepth) {
  AddMesh("far", PrimitiveType::Box, {0, 0, 5}, Color::Red());
  AddMesh("near", PrimitiveType::Box, {0, 0, 3}, Color::Green(), layers::kUI3D);
  // The overlay camera stays at the origin, 3 units from the green box, while the main camera
  // moves back to 25 units from the red one. Depth 1 puts the overlay last: green at the centre,
  // with the main camera's blue still in the corner.
  Camera* second = AddOverlayCamera();
  // The later camera clears depth only: it draws its layer over the first camera's picture.
  camera->transform().SetPosition({0, 0, -20});  // the red box looks small to the first camera
  {
    const auto pic = Render();
    ExpectColor(pic->At(60, 100), {0, 255, 0});
    ExpectColor(pic->At(2, 2), kBlue, 1);
  }
  // Drawn first instead, the overlay camera's picture is cleared away by the main one.
  second->depth = -1;
  {
    const auto pic = Render();
    // The main camera now draws second and clears colour as well, so the green box is gone and
    // only the red one remains.
    ExpectColor(pic->At(60, 100), {255, 0, 0});
  }
}

// The corner pixel has to be red in both passes: the overlay camera clears depth only, so even
// when drawn last it leaves the canvas around the box in place.
TEST_F(RendererTest, ACameraDrawnOverTheInterfaceShowsItsLayerInFrontOfEveryCanvas) {
  AddMesh("coin", PrimitiveType::Box, {0, 0, 3}, Color::Green(), layers::kUI3D);
  Camera* second = AddOverlayCamera();
  auto* queue = world.GetSystem<DrawQueue>();
  UiDrawItem backdrop;
  backdrop.corners[0] = {0, 0};
  backdrop.corners[1] = {kWidth, 0};
  backdrop.corners[2] = {kWidth, kHeight};
  backdrop.corners[3] = {0, kHeight};
  backdrop.color = Color::Red();
  for (const bool overUi : {false, true}) {
    SCOPED_TRACE(overUi);
    second->drawOverUi = overUi;
    // Posted inside the loop because the queue is emptied every frame; the second pass would
    // otherwise have no canvas.
    world.Post([queue, backdrop] { queue->canvases.push_back(UiDrawList{0, {backdrop}}); });
    const auto pic = Render();
    // Under the interface the full-screen canvas hides the box; over it the box shows and
    // the canvas stays around it.
    ExpectColor(pic->At(60, 100), overUi ? Rgb{0, 255, 0} : Rgb{255, 0, 0});
    ExpectColor(pic->At(2, 2), {255, 0, 0});
  }
}

TEST_F(RendererTest, ViewportRectLimitsTheCameraToItsPartOfTheWindow) {
  // The rectangle is in fractions of the window: x from 0.5 with width 0.5 covers pixels 60 to
  // 120. Column 115 is therefore inside and column 5 outside.
  camera->rect = Rect{0.5F, 0, 0.5F, 1};
  const auto pic = Render();
  ExpectColor(pic->At(kWidth - 5, 100), kBlue, 1);
  {
    SCOPED_TRACE("outside every camera's viewport stays black");
    ExpectColor(pic->At(5, 100), {0, 0, 0}, 1);
  }
}

TEST_F(RendererTest, TransparentQuadBlendsOverWhatIsBehind) {
  MeshRenderer* quad = AddMesh("glass", PrimitiveType::Quad, {0, 0, 2}, Color(1, 0, 0, 0.5F));
  quad->material.transparent = true;
  // Half red over blue gives 0.5 * 255 = 127.5 in both channels; the tolerance of 3 absorbs
  // rounding in the blend.
  ExpectColor(Render()->At(60, 100), {128, 0, 127}, 3);
  quad->material.transparent = false;
  {
    SCOPED_TRACE("an opaque material ignores alpha");
    ExpectColor(Render()->At(60, 100), {255, 0, 0});
  }
}

TEST_F(RendererTest, CutoffRemovesTheQuarterFromLocalZTowardsX) {
  // A disc facing the camera: its local Y axis points back at the camera, local +Z up.
  MeshRenderer* disc = AddMesh("ring", PrimitiveType::Cylinder, {0, 0, 4}, Color::Red());
  disc->mesh.radius = 1.0F;
  disc->mesh.height = 0.05F;
  disc->object().transform().SetEulerAngles({-90, 0, 0});
  // The two points mirror each other about the vertical axis and both lie within the disc, about
  // 0.71 from its centre at radius 1. Only the upper right one falls in the quarter that is
  // removed.
  const Vec3 upperRight = camera->WorldToScreenPoint({0.5F, 0.5F, 4});
  const Vec3 upperLeft = camera->WorldToScreenPoint({-0.5F, 0.5F, 4});
  const auto full = Render();
  const int fullCount = full->CountDifferent(0, 0, kWidth, kHeight, kBlue);
  disc->material.SetFloat("_Cutoff", 0.25F);
  const auto cut = Render();
  ExpectColor(cut->At(static_cast<int>(upperRight.x), static_cast<int>(upperRight.y)), kBlue, 1);
  ExpectColor(cut->At(static_cast<int>(upperLeft.x), static_cast<int>(upperLeft.y)), {255, 0, 0});
  const int cutCount = cut->CountDifferent(0, 0, kWidth, kHeight, kBlue);
  // A cutoff of 0.25 leaves 1 - 0.25 = 0.75 of the disc. The pixel counts are compared as a ratio,
  // so the disc's size on screen does not matter, and 0.05 allows for partly covered edge pixels.
  EXPECT_NEAR(static_cast<double>(cutCount) / fullCount, 0.75, 0.05);
}

// Each case names one pixel the fill must cover and one it must leave as background. Half of the
// 80 pixel width ends at x = 60, a quarter of the 120 pixel height ends at y = 70, and the radial
// quarter is the lower left one around (60, 100). With radius 20 the corner's arc is centred on
// (40, 60), about 27 pixels from (21, 41), so that pixel is cut.
TEST_F(RendererTest, UiQuadsFillTheirRectangleWithFillsAndRoundCorners) {
  auto* queue = world.GetSystem<DrawQueue>();
  struct Case {
    ImageFill fill;
    float amount;
    float radius;
    std::pair<int, int> inside;
    std::pair<int, int> outside;
  };
  // The quad spans x 20..100, y 40..160.
  const Case cases[] = {
      {ImageFill::None, 1, 0, {21, 41}, {18, 100}},
      {ImageFill::None, 1, 20, {60, 100}, {21, 41}},           // the corner is cut away
      {ImageFill::Horizontal, 0.5F, 0, {30, 100}, {90, 100}},  // filled from the left
      {ImageFill::Vertical, 0.25F, 0, {60, 50}, {60, 120}},    // filled from the bottom
      {ImageFill::Radial360, 0.25F, 0, {30, 60}, {90, 60}},    // from the bottom, clockwise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    UiDrawItem item;
    item.corners[0] = {20, 40};
    item.corners[1] = {100, 40};
    item.corners[2] = {100, 160};
    item.corners[3] = {20, 160};
    item.color = Color::Green();
    item.fill = c.fill;
    item.fillAmount = c.amount;
    item.cornerRadius = c.radius;
    // The item is captured by value, and a fresh one is posted for each case since the previous
    // frame's canvas is gone.
    world.Post([queue, item] { queue->canvases.push_back(UiDrawList{0, {item}}); });
    const auto pic = Render();
    ExpectColor(pic->At(c.inside.first, c.inside.second), {0, 255, 0});
    ExpectColor(pic->At(c.outside.first, c.outside.second), kBlue, 1);
  }
}

TEST_F(RendererTest, UiCanvasesDrawBySortingOrderAndClip) {
  auto* queue = world.GetSystem<DrawQueue>();
  // Both squares cover the same 60 by 60 pixels, so which one shows depends only on sorting order
  // and clipping. The clip rectangle is set on both but applies only where clipped is true; it
  // ends at x = 30.
  auto square = [](Color color, bool clipped) {
    UiDrawItem item;
    item.corners[0] = {0, 0};
    item.corners[1] = {60, 0};
    item.corners[2] = {60, 60};
    item.corners[3] = {0, 60};
    item.color = color;
    item.clipped = clipped;
    item.clip = Rect{0, 0, 30, 60};
    return item;
  };
  // Pushed with the higher order first, so drawing in insertion order would put green on top and
  // fail. The reference captures hold because Render runs the posted call before this function
  // returns.
  world.Post([&] {
    queue->canvases.push_back(UiDrawList{5, {square(Color::Red(), true)}});
    queue->canvases.push_back(UiDrawList{1, {square(Color::Green(), false)}});
  });
  const auto pic = Render();
  {
    SCOPED_TRACE("the higher sorting order draws on top");
    ExpectColor(pic->At(10, 30), {255, 0, 0});
  }
  {
    SCOPED_TRACE("clipped outside its scissor rectangle");
    ExpectColor(pic->At(50, 30), {0, 255, 0});
  }
  EXPECT_TRUE(queue->canvases.empty()) << "the queue is emptied every frame";
}

TEST_F(RendererTest, TextDrawsInsideItsRectangleOnly) {
  auto* queue = world.GetSystem<DrawQueue>();
  UiDrawItem text;
  text.corners[0] = {10, 120};
  text.corners[1] = {110, 120};
  text.corners[2] = {110, 180};
  text.corners[3] = {10, 180};
  text.text = "Hi there";
  text.fontSize = 20;
  text.color = Color::White();
  text.alignment = TextAnchor::UpperLeft;
  world.Post([&] { queue->canvases.push_back(UiDrawList{0, {text}}); });
  const auto pic = Render();
  // Glyph shapes depend on the font, so the test counts changed pixels in regions instead of
  // comparing exact ones. The band below y = 115 has to stay untouched, which shows that nothing
  // spills under the rectangle starting at 120.
  EXPECT_GT(pic->CountDifferent(10, 120, 110, 180, kBlue), 40);
  EXPECT_EQ(pic->CountDifferent(0, 0, kWidth, 115, kBlue), 0);
  // Upper-left alignment: the glyphs sit in the top rows of the rectangle.
  EXPECT_GT(pic->CountDifferent(10, 150, 110, 180, kBlue), pic->CountDifferent(10, 120, 110, 150, kBlue));
}

TEST_F(RendererTest, TextMeshAndParticlesDrawInTheWorld) {
  Object* label = world.CreateObject("label");
  label->transform().SetPosition({0, 0, 3});
  auto* text = label->AddComponent<TextMesh>();
  text->text = "88";
  text->characterSize = 0.5F;
  text->color = Color::White();
  auto* queue = world.GetSystem<DrawQueue>();
  // The particle sits 1.2 units below the label at the same distance, so each can be sampled at
  // its own projected point.
  world.Post([&] { queue->particles.push_back(ParticleDrawItem{Vec3(0, -1.2F, 3), 0.5F, Color::Red(), 0}); });
  const auto pic = Render();
  const Vec3 centre = camera->WorldToScreenPoint({0, 0, 3});
  const int cx = static_cast<int>(centre.x);
  const int cy = static_cast<int>(centre.y);
  EXPECT_GT(pic->CountDifferent(cx - 20, cy - 10, cx + 20, cy + 10, kBlue), 20);
  const Vec3 particle = camera->WorldToScreenPoint({0, -1.2F, 3});
  ExpectColor(pic->At(static_cast<int>(particle.x), static_cast<int>(particle.y)), {255, 0, 0}, 12);
}

// At 0.5 the 3D pass is 60 by 100 pixels. The pixel near the far corner, (117, 197), takes its
// colour from pass pixel (58, 98), so a stretch that stops short of the window's edge would show
// there.
TEST_F(RendererTest, RenderScaleKeepsThePictureAndTheUiAtFullSize) {
  renderer->SetRenderScale(0.5F);
  AddMesh("box", PrimitiveType::Box, {0, 0, 5}, Color::Red());
  const auto pic = Render();
  EXPECT_EQ(pic->width(), kWidth);
  ExpectColor(pic->At(60, 100), {255, 0, 0});
  ExpectColor(pic->At(2, 2), kBlue, 1);
  // The stretched pass covers the whole window, up to its far corner.
  ExpectColor(pic->At(kWidth - 3, kHeight - 3), kBlue, 1);
}

TEST_F(RendererTest, BatchedMeshesFollowTheirMovesAndColoursFromFrameToFrame) {
  // Small meshes side by side go into one batch, which is kept while nothing changes.
  MeshRenderer* left = AddMesh("left", PrimitiveType::Box, {-0.6F, 0, 5}, Color::Red());
  // The gap between the boxes leaves each one's projected centre free, so a colour mix-up inside
  // the batch shows as a wrong colour.
  MeshRenderer* right = AddMesh("right", PrimitiveType::Box, {0.6F, 0, 5}, Color::Green());
  left->transform().SetLocalScale(Vec3(0.5F));
  right->transform().SetLocalScale(Vec3(0.5F));
  // The parameter is a point in world space and hides the fixture's member of the same name inside
  // the lambda. The camera has to stay put between Render and this call, or the projection no
  // longer matches the picture.
  const auto at = [&](const Picture& pic, Vec3 world) {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return pic.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto pic = Render();
  ExpectColor(at(*pic, {-0.6F, 0, 5}), {255, 0, 0});
  ExpectColor(at(*pic, {0.6F, 0, 5}), {0, 255, 0});
  pic = Render();  // the same batch again
  ExpectColor(at(*pic, {-0.6F, 0, 5}), {255, 0, 0});

  // One mesh changes only its transform and the other only its material, so a kept batch has to
  // notice both kinds of change. The old position is checked too, since a stale copy there would
  // otherwise go unseen.
  left->transform().SetPosition({-0.6F, 1.5F, 5});
  right->material.color = Color::White();
  pic = Render();
  ExpectColor(at(*pic, {-0.6F, 0, 5}), kBlue, 1);
  ExpectColor(at(*pic, {-0.6F, 1.5F, 5}), {255, 0, 0});
  ExpectColor(at(*pic, {0.6F, 0, 5}), {255, 255, 255});
}

TEST_F(RendererTest, WindowEventsReachInputAndPause) {
  Window& window = renderer->window();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 10;
  e.button.y = 20;
  e.button.windowID = SDL_GetWindowID(window.handle());
  SDL_PushEvent(&e);
  // SDL_Event is a union, so it is cleared before each reuse to keep fields of the previous event
  // from showing through. SDL_PushEvent copies the event, which makes reusing the variable
  // possible.
  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 987654321;
  e.tfinger.x = 0.5F;
  e.tfinger.y = 0.25F;
  SDL_PushEvent(&e);
  // Polling comes before the tick, and the input is read after it.
  EXPECT_TRUE(window.PollEvents(world));
  world.TickFrames(1);
  Input& input = world.input();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // SDL counts y down from the top, so 20 becomes 200 - 20 = 180. The left button, 1 in SDL, is
  // button 0 here.
  EXPECT_EQ(input.mousePosition(), Vec2(10, kHeight - 20)) << "origin flipped to the lower-left";
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "SDL's finger ids become small numbers";
  // Finger positions arrive as fractions of the window: (0.5, 0.25) from the top left becomes (60,
  // 150) after scaling and flipping y.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(kWidth * 0.5F, kHeight * 0.75F));

  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(window.handle());
  SDL_PushEvent(&e);
  EXPECT_TRUE(window.PollEvents(world));
  // The pause takes effect during polling, without another tick.
  EXPECT_TRUE(world.applicationPaused());
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // A false result is the signal to quit; the earlier polls, including the one with the focus
  // loss, returned true.
  EXPECT_FALSE(window.PollEvents(world));
}

}  // namespace
}  // namespace engine
