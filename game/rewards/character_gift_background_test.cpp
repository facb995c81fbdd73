/*
 * Checks the two reward backdrops in a bare world: the image in both hiding modes, and the
 * particle pair. Each component is configured on an inactive object and then activated, so its
 * enable step works on the finished setup.
 */
#include "game/rewards/character_gift_background_image.h"

#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/rewards/character_gift_background_fx.h"

namespace game {
namespace {

const engine::Color kGrey{0.5F, 0.5F, 0.5F, 1.0F};
const engine::Color kGold{1.0F, 0.8F, 0.0F, 1.0F};

class CharacterGiftBackgroundTest : public ::testing::Test {
 protected:
  /// A backdrop whose background (a child) starts grey.
  CharacterGiftBackgroundImage& Backdrop(bool changeActive) {
    engine::Object* root = world.CreateObject("backdrop");
    engine::Object* child = world.CreateObject("background", root);
    image = child->AddComponent<engine::Image>();
    image->color = kGrey;
    // Activation runs OnEnable, which records grey as the usual colour and hides the backdrop;
    // with the background still unset it would do neither.
    root->SetActive(false);
    auto* backdrop = root->AddComponent<CharacterGiftBackgroundImage>();
    backdrop->m_changeActive = changeActive;
    backdrop->m_background = image;
    backdrop->m_characterBackColor = kGold;
    root->SetActive(true);
    return *backdrop;
  }

  engine::World world;
  engine::Image* image = nullptr;
};

TEST_F(CharacterGiftBackgroundTest, HideWithChangeActiveDeactivatesAtOnce) {
  CharacterGiftBackgroundImage& backdrop = Backdrop(true);
  EXPECT_FALSE(image->object().activeSelf()) << "starts hidden";
  // A negative duration skips the tween, so gold is expected without a tick.
  backdrop.Show(-1);
  EXPECT_TRUE(image->object().activeSelf());
  EXPECT_EQ(image->color, kGold);
  backdrop.Hide(-1);
  EXPECT_FALSE(image->object().activeSelf());
  // The colour is checked on the inactive image too, since the next Show takes it as the usual
  // colour.
  EXPECT_EQ(image->color, kGrey);
}

TEST_F(CharacterGiftBackgroundTest, TintsOverTheDurationAndBack) {
  CharacterGiftBackgroundImage& backdrop = Backdrop(false);
  EXPECT_EQ(image->color, kGrey);
  backdrop.Show(1.0F);
  // Halfway from grey to gold is red 0.75 and green 0.65; the checks only ask that each has left
  // one end or not reached the other.
  world.Tick(0.5);
  EXPECT_GT(image->color.g, kGrey.g);
  EXPECT_LT(image->color.r, kGold.r);
  // The ticks add up to 1.1 seconds, past the one-second tween, which ends by setting the exact
  // target colour.
  world.Tick(0.6);
  EXPECT_EQ(image->color, kGold);
  backdrop.Hide(0.0F);
  EXPECT_EQ(image->color, kGrey) << "a zero duration is at once";
}

TEST_F(CharacterGiftBackgroundTest, ParticlesSwapBetweenTheTwoEffects) {
  engine::Object* root = world.CreateObject("fx");
  auto* usual = world.CreateObject("usual", root)->AddComponent<engine::ParticleSystem>();
  auto* character = world.CreateObject("character", root)->AddComponent<engine::ParticleSystem>();
  // The character effect waits for its reward; the usual one runs from the start.
  character->playOnAwake = false;
  root->SetActive(false);
  auto* fx = root->AddComponent<CharacterGiftBackgroundFx>();
  fx->m_defaultFx = usual;
  fx->m_characterFx = character;
  // Enabling calls Hide, so the usual effect is expected to play before any Show.
  root->SetActive(true);
  EXPECT_TRUE(usual->isPlaying());
  EXPECT_FALSE(character->isPlaying());
  fx->Show();
  EXPECT_FALSE(usual->isPlaying());
  EXPECT_TRUE(character->isPlaying());
  fx->Hide();
  EXPECT_TRUE(usual->isPlaying());
  EXPECT_FALSE(character->isPlaying());
}

}  // namespace
}  // namespace game
