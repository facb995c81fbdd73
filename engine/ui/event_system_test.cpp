/*
 * Drives simulated mouse and touch input through a small UI world and checks which objects are
 * hit, pressed, clicked or toggled. The shared fixture builds one button with a label child, and
 * individual tests add panels, canvases, probes or toggles around it. Input is queued first and
 * processed when a frame is ticked, so tests queue, tick and then read the state, while raycast
 * queries are made directly. Coordinates are picked so that each point falls on a known set of
 * overlapping rectangles.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_fixture.h"

namespace engine::testing {
namespace {

/// Records the pointer events it receives.
struct PointerProbe : Component, IPointerDownHandler, IPointerUpHandler, IPointerEnterHandler, IPointerExitHandler {
  DEFUSE_COMPONENT(PointerProbe)
 public:
  // Tests compare the whole list, so order and repeats both count. Presses and releases carry the
  // pointer id, so finger 2 logs "down2" and the mouse "down-1"; enter and exit carry no id.
  std::vector<std::string> log;
  void OnPointerDown(const PointerEventData& e) override { log.push_back("down" + std::to_string(e.pointerId)); }
  void OnPointerUp(const PointerEventData& e) override { log.push_back("up" + std::to_string(e.pointerId)); }
  void OnPointerEnter(const PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { log.push_back("exit"); }
};

// gtest constructs a new fixture for each test and each parameter, so clicks starts at 0 every
// time.
class EventSystemTest : public UiTest {
 protected:
  EventSystemTest() {
    // A 200x100 button at (100, 100) with a label over its right half.
    buttonImage = AddImage("button", nullptr, {100, 100}, {200, 100});
    button = buttonImage->object().AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
    // The label's position is relative to its parent: local (100, 0) lands at canvas (200, 100),
    // so it covers x 200 to 300 and leaves x 100 to 200 as bare button.
    label = AddRect("label", &buttonImage->object(), {100, 0}, {100, 100})->object().AddComponent<Text>();
    label->text = "OK";
  }
  Image* buttonImage = nullptr;
  Button* button = nullptr;
  Text* label = nullptr;
  int clicks = 0;
};

struct TapCase {
  // Becomes the suffix of the gtest name, so it must be unique within the table and free of spaces
  // and punctuation.
  const char* name;
  bool touch;
  Vec2 down;
  Vec2 up;
  bool interactable;
  int expectedClicks;
};

class ButtonTapTest : public EventSystemTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTapTest, ClicksOnlyWhenReleasedOverTheButton) {
  const TapCase& c = GetParam();
  button->interactable = c.interactable;
  if (c.touch) {
    TouchTap(7, c.down, c.up);
  } else {
    MouseTap(c.down, c.up);
  }
  EXPECT_EQ(clicks, c.expectedClicks);
  // Checked in every case, including a release elsewhere, so a press that yields no click must
  // still not leave the button stuck down.
  EXPECT_FALSE(button->isPressed());
}

// The points are (150, 150) on the bare left half of the button, (250, 150) on its label and (500,
// 500) on neither. Pressing the button and releasing on the label still counts as one click,
// because the label is a child of the button.
INSTANTIATE_TEST_SUITE_P(Taps, ButtonTapTest,
                         ::testing::Values(TapCase{"mouse", false, {150, 150}, {150, 150}, true, 1},
                                           TapCase{"touch", true, {150, 150}, {150, 150}, true, 1},
                                           TapCase{"mouseReleasedElsewhere", false, {150, 150}, {500, 500}, true, 0},
                                           TapCase{"touchReleasedElsewhere", true, {150, 150}, {500, 500}, true, 0},
                                           TapCase{
                                               "pressedOutsideReleasedOver", false, {500, 500}, {150, 150}, true, 0},
                                           TapCase{"releasedOverItsLabel", true, {150, 150}, {250, 150}, true, 1},
                                           TapCase{"notInteractable", false, {150, 150}, {150, 150}, false, 0},
                                           TapCase{"notInteractableTouch", true, {150, 150}, {150, 150}, false, 0}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, PressTintsTheTargetGraphicUntilRelease) {
  // Press and release go into separate frames so that the pressed state in between can be
  // observed.
  world.input().QueueTouch(1, TouchPhase::Began, {150, 150});
  world.TickFrames(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(buttonImage->tint(), button->pressedColor);
  world.input().QueueTouch(1, TouchPhase::Ended, {150, 150});
  world.TickFrames(1);
  EXPECT_EQ(buttonImage->tint(), button->normalColor);
  EXPECT_EQ(clicks, 1);

  // The group sits on the canvas object, an ancestor of the button. The button's own interactable
  // flag stays true, so IsInteractable has to take the ancestors into account.
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  world.TickFrames(1);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(buttonImage->tint(), button->disabledColor);
  MouseTap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 1) << "a non-interactable group disables the buttons inside";
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
  // A full-screen panel drawn over the button.
  Image* panel = AddImage("panel", nullptr, {0, 0}, {1080, 1920});
  auto* group = panel->object().AddComponent<CanvasGroup>();
  // The panel is added after the button and covers it, so it takes both press and release, and
  // having no click handler it leaves the count at 0.
  MouseTap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 0) << "the panel is on top";

  group->blocksRaycasts = false;
  MouseTap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 1);

  // Blocking is switched back on so that only the panel's inactive state can explain the tap
  // reaching the button.
  panel->raycastTarget = true;
  group->blocksRaycasts = true;
  panel->object().SetActive(false);
  MouseTap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 2) << "inactive objects are not hit";
}

TEST_F(EventSystemTest, IsPointerOverUiPerPointer) {
  // The mouse is over the button and finger 3 over nothing, so an answer shared between pointers
  // would fail one of the checks. The mouse answers to id -1 as well as to the call without an id.
  world.input().QueueMouseMove({150, 150});
  world.input().QueueTouch(3, TouchPhase::Began, {600, 900});
  world.TickFrames(1);
  EXPECT_TRUE(events->IsPointerOverUI());
  EXPECT_TRUE(events->IsPointerOverUI(-1));
  EXPECT_FALSE(events->IsPointerOverUI(3)) << "finger 3 is over empty canvas";
  EXPECT_FALSE(events->IsPointerOverUI(4)) << "finger 4 is not down";

  // The two pointers swap roles: the finger slides onto the button while the mouse leaves it.
  world.input().QueueTouch(3, TouchPhase::Moved, {120, 120});
  world.input().QueueMouseMove({1000, 1000});
  world.TickFrames(1);
  EXPECT_TRUE(events->IsPointerOverUI(3));
  EXPECT_FALSE(events->IsPointerOverUI());

  // No frame runs between these writes and the query, so the answer has to follow the current
  // flags and not the result of the last tick.
  buttonImage->raycastTarget = false;
  label->raycastTarget = false;
  EXPECT_FALSE(events->IsPointerOverUI(3)) << "graphics that are not raycast targets do not count";
}

TEST_F(EventSystemTest, RaycastAllListsTopMostFirst) {
  // A second canvas drawn above the first, with two overlapping siblings.
  Object* top = world.CreateObject("TopCanvas");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->sortingOrder = 5;
  AddImage("under", top, {0, 0}, {400, 400});
  AddImage("over", top, {100, 100}, {100, 100});
  // And one on a canvas below the main one.
  Object* bottom = world.CreateObject("BottomCanvas");
  bottom->AddComponent<RectTransform>();
  bottom->AddComponent<Canvas>()->sortingOrder = -1;
  AddImage("back", bottom, {0, 0}, {1080, 1920});

  // Canvases are ordered by sortingOrder first (5, then the main canvas, then -1), and within a
  // canvas later siblings come before earlier ones.
  std::vector<std::string> names;
  for (const UiHit& hit : events->RaycastAll({150, 150})) names.push_back(hit.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"over", "under", "button", "back"}));

  names.clear();
  // At x 250 the point is outside "over", which ends at x 200, but inside the label, which starts
  // there.
  for (const UiHit& hit : events->RaycastAll({250, 150})) names.push_back(hit.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"under", "label", "button", "back"})) << "a child is above its parent";

  names.clear();
  for (const UiHit& hit : events->RaycastAll({2000, 150})) names.push_back(hit.object->name);
  EXPECT_TRUE(names.empty()) << "off screen";
}

TEST_F(EventSystemTest, ClippedPartsAreNotHit) {
  // A viewport covering only the left half of the button.
  auto* viewport = AddRect("viewport", nullptr, {100, 100}, {100, 100});
  viewport->object().AddComponent<RectMask2D>();
  // The row spans x 100 to 300 while the viewport ends at x 200, so x 150 hits the row and x 250
  // lies in its clipped part.
  Image* inside = AddImage("row", &viewport->object(), {0, 0}, {200, 100});  // spills out to the right
  ASSERT_EQ(events->RaycastAll({150, 150}).front().object, &inside->object());
  const auto hits = events->RaycastAll({250, 150});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().object, &label->object()) << "the clipped-out half lets the button's label through";
}

TEST_F(EventSystemTest, HandlersOnParentsReceiveEventsOfChildren) {
  // The probe is on the canvas object and the image is its child, so each logged event was passed
  // up from the graphic that was hit.
  auto* probe = canvasObject->AddComponent<PointerProbe>();
  AddImage("plain", nullptr, {600, 600}, {100, 100});
  world.input().QueueMouseMove({650, 650});
  world.TickFrames(1);
  // The mouse already hovers over the image, so this tap must not log a second "enter".
  MouseTap({650, 650}, {650, 650});
  world.input().QueueMouseMove({1000, 1000});
  world.TickFrames(1);
  TouchTap(2, {620, 620}, {620, 620});
  // The mouse hovers; a finger is over things only while it touches.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down-1", "up-1", "exit", "enter", "down2", "up2", "exit"}));
}

TEST_F(EventSystemTest, DisabledButtonComponentIgnoresClicks) {
  button->SetEnabled(false);
  MouseTap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 0);
  button->SetEnabled(true);
  MouseTap({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TwoFingersClickIndependently) {
  Image* other = AddImage("other", nullptr, {500, 500}, {100, 100});
  int otherClicks = 0;
  other->object().AddComponent<Button>()->AddListener([&] { ++otherClicks; });
  world.input().QueueTouch(1, TouchPhase::Began, {150, 150});
  world.input().QueueTouch(2, TouchPhase::Began, {550, 550});
  world.TickFrames(1);
  world.input().QueueTouch(2, TouchPhase::Ended, {550, 550});
  // Finger 1 was pressed on the first button, so releasing it over the other one clicks neither;
  // only finger 2 pressed and released on the same button.
  world.input().QueueTouch(1, TouchPhase::Ended, {550, 550});  // finger 1 slid onto the other button
  world.TickFrames(1);
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
  Image* box = AddImage("toggle", nullptr, {600, 600}, {100, 100});
  Image* check = AddImage("check", &box->object(), {10, 10}, {80, 80});
  auto* toggle = box->object().AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->SetIsOnWithoutNotify(false);
  std::vector<bool> values;
  // Only real changes are recorded: the two taps give true then false, and the tap after
  // interactable is cleared adds nothing.
  toggle->onValueChanged.Add([&](bool on) { values.push_back(on); });
  EXPECT_EQ(check->tint().a, 0.0F);

  TouchTap(1, {650, 650}, {650, 650});  // on the check mark: the toggle above it takes the click
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(check->tint().a, 1.0F);
  // The check mark starts 10 units inside the box, so (605, 605) hits the box itself.
  MouseTap({605, 605}, {605, 605});
  EXPECT_FALSE(toggle->isOn);

  toggle->interactable = false;
  MouseTap({605, 605}, {605, 605});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
// Members of an unnamed namespace are visible in the enclosing one, so PointerProbe is found here
// without qualification.
DEFUSE_COMPONENT_TYPE(PointerProbe)
}
