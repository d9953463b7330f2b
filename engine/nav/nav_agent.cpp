/*
 * Moves an object along a path over a nav mesh, one step per Update. Start finds or creates the
 * surface; after that a new destination only raises needsPlan_, and the next Update calls Plan and
 * then Walk. Plan replaces path_ and resets the progress in next_ and reached_, which Walk then
 * advances.
 */
#include "engine/nav/nav_agent.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Floating-point slack when the agent compares how far it still has to go
constexpr float kArriveSlack = 1e-3f;

}  // namespace

void NavAgent::SetDestination(glm::vec3 point) {
  // A target left in place would overwrite `point` in the next Update.
  target = nullptr;
  destination_ = point;
  needsPlan_ = true;
}

float NavAgent::remainingDistance() const {
  if (path_.status == NavPathStatus::None) return 0.0f;
  float remaining = 0.0f;
  glm::vec3 from = Foot();
  // Adds the stretch from the foot to the next corner, then corner to corner: from (0, 0, 0) by
  // (3, 0, 0) to (3, 0, 4) gives 3 + 4 = 7.
  for (size_t i = next_; i < path_.corners.size(); ++i) {
    remaining += glm::distance(from, path_.corners[i]);
    from = path_.corners[i];
  }
  return remaining;
}

void NavAgent::Start() {
  surface_ = GetComponentInParent<NavMeshSurface>();
  if (!surface_) surface_ = &transform().root()->gameObject()->AddComponent<NavMeshSurface>();
}

void NavAgent::Update() {
  if (target) {
    const glm::vec3 wanted = target->position();
    // Compared with the last planned destination, not last frame's position, so slow drift adds
    // up: at 0.04 per frame the third frame reaches 0.12 and plans again.
    if (!destination_ || glm::distance(wanted, *destination_) > kRepathDistance) {
      destination_ = wanted;
      needsPlan_ = true;
    }
  }
  if (!destination_) return;
  if (needsPlan_) Plan();
  if (path_.status != NavPathStatus::None && !reached_) Walk(time().deltaTime);
}

glm::vec3 NavAgent::Foot() const {
  return transform().position() - glm::vec3(0.0f, heightOffset_, 0.0f);
}

void NavAgent::Plan() {
  // Cleared before the search, so a failed one is not repeated each frame.
  needsPlan_ = false;
  reached_ = false;
  path_ = {};
  const NavMesh* mesh = surface_ ? surface_->navMesh() : nullptr;
  if (!mesh) return;
  path_ = mesh->FindPath(Foot(), *destination_);
  if (path_.status == NavPathStatus::None) {
    if (!reportedOffMesh_) {
      Log::Warning(
          fmt::format("The agent {} stands off its nav mesh and stays still", gameObject().Path()));
      reportedOffMesh_ = true;
    }
    return;
  }
  // Measured once, at the first path found; until then Foot is the object's origin. An origin at y
  // = 1 over a mesh at y = 0 gives an offset of 1, which later plans subtract.
  if (!placed_) {
    heightOffset_ = transform().position().y - path_.corners.front().y;
    placed_ = true;
  }
  // Corner 0 is the start itself.
  next_ = 1;
}

void NavAgent::Walk(float deltaTime) {
  const bool complete = path_.status == NavPathStatus::Complete;
  const float remaining = remainingDistance();
  float step = std::max(speed, 0.0f) * deltaTime;
  // With 5 left and a stopping distance of 2, a step of 3.5 is cut to 3. A partial path is walked
  // to its last corner and never counts as arrival.
  if (complete) step = std::min(step, std::max(remaining - stoppingDistance, 0.0f));

  glm::vec3 foot = Foot();
  const glm::vec3 start = foot;
  while (step > 0.0f && next_ < path_.corners.size()) {
    const glm::vec3 toCorner = path_.corners[next_] - foot;
    const float length = glm::length(toCorner);
    // What is left of the step carries on past the corner, so corners cost no speed. In the other
    // branch length exceeds step, hence is above zero.
    if (length <= step) {
      foot = path_.corners[next_++];
      step -= length;
    } else {
      foot += toCorner * (step / length);
      step = 0.0f;
    }
  }
  if (foot != start) transform().SetPosition(foot + glm::vec3(0.0f, heightOffset_, 0.0f));
  // Flattened, so that slopes do not tilt the object.
  const glm::vec3 moved{foot.x - start.x, 0.0f, foot.z - start.z};
  if (updateRotation && glm::length(moved) > kArriveSlack) transform().SetForward(moved);

  if (complete && remainingDistance() <= stoppingDistance + kArriveSlack) {
    // Set before the callback, so an override already sees the agent as arrived; it also stops
    // Walk until the next Plan.
    reached_ = true;
    OnTargetReached();
  }
}

}  // namespace engine
