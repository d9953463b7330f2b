// Tests for the animated UI view: activation around show and hide, the fade and pop, timing on
// unscaled time, callbacks, turning an animation round, and instant changes.
#include "engine/ui/ui_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Every test starts from a panel that is already active and a view on it that nobody has told to
// show. The four callbacks write to one list, so a test can check both which callbacks ran and in
// what order.
class UiViewTest : public UiFixture {
 protected:
  UiViewTest() {
    panel_ = &Element("Panel", {540, 960}, {600, 400});
    // A resting scale other than 1 shows that the pop multiplies the panel's own scale: the tests
    // expect 2 times hiddenScale at the start of a show and exactly 2 again once it ends.
    panel_->transform().SetLocalScale(glm::vec3(2.0f));
    view_ = &panel_->AddComponent<UIView>();
    view_->showDuration = 0.3f;
    view_->hideDuration = 0.2f;
    view_->onShowStart.Add(this, 0, [this] { calls_.push_back("show start"); });
    view_->onShowFinish.Add(this, 0, [this] { calls_.push_back("show finish"); });
    view_->onHideStart.Add(this, 0, [this] { calls_.push_back("hide start"); });
    view_->onHideFinish.Add(this, 0, [this] { calls_.push_back("hide finish"); });
  }

  // Steps whole frames until the time is covered, so 0.15 s takes 9 frames. The small slack keeps
  // rounding in the running sum from adding one more frame.
  void Run(float seconds) {
    for (float passed = 0.0f; passed < seconds - 1e-6f; passed += kFrame) world_.Step(kFrame);
  }

  // The fixture adds no CanvasGroup itself, so this relies on the view having put one on the
  // panel.
  float Alpha() const { return panel_->GetComponent<CanvasGroup>()->alpha; }

  static constexpr float kFrame = 1.0f / 60.0f;
  GameObject* panel_ = nullptr;
  UIView* view_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(UiViewTest, ShowActivatesAtOnceAndFadesInOnUnscaledTime) {
  // An instant hide still reports its start and finish, so the list is cleared to leave just the
  // calls of the show.
  view_->Hide(true);
  calls_.clear();
  ASSERT_FALSE(panel_->activeSelf());
  // The game is paused; the view still plays
  world_.time().timeScale = 0.0f;
  view_->Show();
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(view_->state(), UIView::State::Showing);
  EXPECT_TRUE(view_->IsVisible());
  // Read before a frame has run: Show itself must apply the hidden look, or the panel would flash
  // at full strength for a frame.
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_NEAR(panel_->transform().localScale().x, 2.0f * view_->hiddenScale, 1e-5f);
  EXPECT_EQ(calls_, std::vector<std::string>{"show start"});

  // Half of the 0.3 s show. The next run brings the total to 0.35 s, past the end.
  Run(0.15f);
  EXPECT_EQ(view_->state(), UIView::State::Showing);
  EXPECT_GT(Alpha(), 0.0f);
  Run(0.2f);
  EXPECT_EQ(view_->state(), UIView::State::Visible);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_NEAR(panel_->transform().localScale().x, 2.0f, 1e-5f);
  EXPECT_EQ(calls_, (std::vector<std::string>{"show start", "show finish"}));

  // Showing what is shown does nothing
  view_->Show();
  Run(0.4f);
  EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(UiViewTest, HideStaysActiveUntilTheAnimationEndsThenDeactivates) {
  view_->Hide();
  EXPECT_EQ(view_->state(), UIView::State::Hiding);
  EXPECT_FALSE(view_->IsVisible());
  Run(0.1f);
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_LT(Alpha(), 1.0f);
  Run(0.15f);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(view_->state(), UIView::State::Hidden);
  EXPECT_EQ(calls_, (std::vector<std::string>{"hide start", "hide finish"}));
  // Left whole, so that activating it by other means shows it as it was
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_NEAR(panel_->transform().localScale().x, 2.0f, 1e-5f);
  panel_->SetActive(true);
  EXPECT_EQ(view_->state(), UIView::State::Visible);
}

TEST_F(UiViewTest, ShowingMidHideTurnsRoundWithoutFinishingTheHide) {
  view_->Hide();
  Run(0.1f);
  // The turn must carry on from the alpha reached halfway through the 0.2 s hide, so it is
  // compared exactly, with no frame in between.
  float faded = Alpha();
  view_->Show();
  EXPECT_EQ(Alpha(), faded);
  Run(0.4f);
  EXPECT_EQ(view_->state(), UIView::State::Visible);
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(calls_, (std::vector<std::string>{"hide start", "show start", "show finish"}));
  // And the other way round
  calls_.clear();
  view_->Hide(true);
  view_->Show();
  Run(0.05f);
  view_->Hide();
  Run(0.3f);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(calls_, (std::vector<std::string>{"hide start", "hide finish", "show start",
                                              "hide start", "hide finish"}));
}

TEST_F(UiViewTest, AViewThatStartsInactiveIsHiddenAndShowsWhenAsked) {
  GameObject& popup = Element("Popup", {540, 960}, {200, 200});
  // Deactivated before the view is added, so the view finds its object inactive from the start and
  // must take that as hidden.
  popup.SetActive(false);
  auto& view = popup.AddComponent<UIView>();
  EXPECT_EQ(view.state(), UIView::State::Hidden);
  EXPECT_FALSE(view.IsVisible());
  view.Hide();
  EXPECT_FALSE(popup.activeSelf());
  view.Show(true);
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_EQ(view.state(), UIView::State::Visible);
  EXPECT_EQ(popup.GetComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(UiViewTest, DeactivatedFromOutsideMidShowTheAnimationEndsAtOnce) {
  view_->Hide(true);
  view_->Show();
  Run(0.05f);
  // Three frames into an 18-frame show. The finish callback must still come and the scale must
  // return to 2, or the panel would come back half popped when reactivated.
  panel_->SetActive(false);
  EXPECT_EQ(calls_.back(), "show finish");
  EXPECT_NEAR(panel_->transform().localScale().x, 2.0f, 1e-5f);
  panel_->SetActive(true);
  EXPECT_EQ(view_->state(), UIView::State::Visible);
}

}  // namespace
}  // namespace engine
