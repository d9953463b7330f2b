// Tests of the colour-carrying visuals: a text label is a UI graphic, and the colour, text and
// sprite fields are declared for content and cloning.
#include "engine/ui/graphic.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine {
namespace {

TEST(GraphicTest, CloningCopiesTheColourOfTextsAndSpritesWithTheirOwnFields) {
  World world;
  GameObject& original = world.CreateGameObject("Badge");
  auto& label = original.AddComponent<Text>();
  label.color = {0.1f, 0.2f, 0.3f, 0.4f};
  label.text = "Ready";
  auto& sprite = original.AddComponent<SpriteRenderer>();
  sprite.color = {0.5f, 0.6f, 0.7f, 0.8f};
  sprite.sprite = "star";

  GameObject* copy = world.Instantiate(original);

  ASSERT_NE(copy, nullptr);
  Graphic* graphic = copy->GetComponent<Graphic>();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(copy->GetComponent<Text>()->text, "Ready");
  ASSERT_NE(copy->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->color, glm::vec4(0.5f, 0.6f, 0.7f, 0.8f));
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite, "star");
}

TEST(GraphicTest, ContentNamesTheSpriteRenderer) {
  World world;
  EXPECT_NE(world.types().Find("SpriteRenderer"), nullptr);
}

}  // namespace
}  // namespace engine
