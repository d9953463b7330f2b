// Tests for the laser gates and their pressure plates: the state at the start, toggling on every
// completed press, who presses, the log lines, the barrier between the anchors, the scrolling
// beams, the gate blocking the crowd, and plates and gates with missing references.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/base/message_broker.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/virtual_joystick.h"
#include "mechanism_level.h"
#include "mechanisms/laser_line.h"

namespace {

// Calls the plate's trigger handlers directly rather than moving bodies onto it, then reads the
// outcome from the tint, the barriers and the beams.
class LaserGateTest : public MechanismLevelTest {
 protected:
  // Searched anew on each call; Find throws when nothing of that type has the name, so a renamed
  // level object fails loudly.
  LaserTrigger& Plate() { return Find<LaserTrigger>("Plate"); }
  DoorLaser& Gate(const std::string& name) { return Find<DoorLaser>(name); }
  glm::vec4 Tint() { return Plate().MeshButton->material()->color; }
  // Reads the gate's state from its barrier and checks each beam against it on the way, so a test
  // that asks for the state also fails on a half-switched gate.
  bool On(DoorLaser& gate) {
    const bool barrier = gate.Barrier->gameObject()->activeSelf();
    for (const auto& beam : gate.LaserLines) {
      EXPECT_EQ(beam->Line->enabled(), barrier) << gate.name() << ": beams follow the barrier";
    }
    return barrier;
  }
  // A full press: the marker steps on, the plate sinks, the marker steps off, the plate rises
  void Press(engine::Collider& who) {
    Plate().OnTriggerEnter(who);
    // Wait rounds to whole frames: 0.4 * 60 + 0.5 = 24.5, so 24 steps for the plate to sink.
    Wait(0.4f);
    Plate().OnTriggerExit(who);
    Wait(0.4f);
  }
};

// Presses twice, because a single press could not tell a toggle from a plate that can only switch
// off.
TEST_F(LaserGateTest, APlateStartsAsItsTemplateSaysAndEveryCompletedPressTogglesItsGates) {
  ASSERT_TRUE(Plate().IsEnable);
  EXPECT_EQ(Tint(), Plate().ColorEnable);
  EXPECT_TRUE(On(Gate("GateOne")));
  EXPECT_TRUE(On(Gate("GateTwo")));
  EXPECT_TRUE(Events("laser_toggled").empty()) << "the first state is no toggle";

  Press(CrowdBody());
  EXPECT_FALSE(Plate().IsEnable);
  EXPECT_EQ(Tint(), Plate().ColorDisable);
  EXPECT_FALSE(On(Gate("GateOne")));
  EXPECT_FALSE(On(Gate("GateTwo")));
  // Events holds what was raised since the level was set up, so two entries here mean one event
  // per gate for the first press.
  auto toggled = Events("laser_toggled");
  ASSERT_EQ(toggled.size(), 2u);
  EXPECT_EQ(toggled[0]["name"], "GateOne") << "in list order";
  EXPECT_EQ(toggled[1]["name"], "GateTwo");
  EXPECT_EQ(toggled[0]["enabled"], false);

  Press(CrowdBody());
  EXPECT_TRUE(Plate().IsEnable);
  EXPECT_EQ(Tint(), Plate().ColorEnable);
  EXPECT_TRUE(On(Gate("GateOne")));
  // Looks at the last entry only, since the list still holds the two events of the first press.
  EXPECT_EQ(Events("laser_toggled").back()["enabled"], true);
}

// The tint must go to a copy of the material that belongs to the plate. Were it written to the
// loaded asset, other objects drawn with that asset would change colour too.
TEST_F(LaserGateTest, TintingOnePlateLeavesTheSharedButtonMaterialAlone) {
  engine::MeshRenderer& shared = *Find<TrapTrigger>("TrapPlate").MeshButton;
  const glm::vec4 before = shared.material()->color;
  Press(CrowdBody());
  EXPECT_EQ(Tint(), Plate().ColorDisable);
  // Compares pointers: the plate no longer draws with the loaded asset, whose own colour must
  // still be plain white.
  EXPECT_NE(Plate().MeshButton->material(),
            world_->resources().Load<engine::Material>("PlateButton"));
  EXPECT_EQ(world_->resources().Load<engine::Material>("PlateButton")->color, glm::vec4(1.0f));
  EXPECT_EQ(shared.material()->color, before);
}

TEST_F(LaserGateTest, OnlyTheCrowdMarkerAndEnemyTriggersPressAPlate) {
  struct Case {
    const char* tag;
    bool presses;
  };
  for (const Case& c : {Case{"Player", true}, Case{"TriggerEnemy", true}, Case{"Crewmate", false},
                        Case{"Imposter", false}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    // All rows press the same plate, so each compares with the state the last one left: Player
    // turns it off, TriggerEnemy turns it on again, and the other three leave it on.
    const bool before = Plate().IsEnable;
    Press(Toucher(c.tag));
    EXPECT_EQ(Plate().IsEnable != before, c.presses);
  }
}

TEST_F(LaserGateTest, ThePlateLogsItsPressesAndItsReturn) {
  engine::LogCapture log;
  engine::Collider& body = CrowdBody();
  Plate().OnTriggerEnter(body);
  // The number in the message is the instance ID of the object that stepped on, not of the plate.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           fmt::format("{0} Down", body.gameObject().GetInstanceID())));
  Wait(0.4f);
  Plate().OnTriggerExit(body);
  // No step runs between the exit and this check, so "Up" has to be logged by the exit handler
  // itself.
  EXPECT_EQ(log.Entries().back().message, "Up");
  Wait(0.4f);
  EXPECT_EQ(log.Entries().back().message, "Event Up") << "at the end of the rise";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The exit comes one frame after the entry, while the plate is still sinking. The press must be
// finished and not cancelled, and it must count once: a second toggle would bring IsEnable back to
// true.
TEST_F(LaserGateTest, LettingGoBeforeThePlateHasSunkStillCompletesThePress) {
  Plate().OnTriggerEnter(CrowdBody());
  Step();
  Plate().OnTriggerExit(CrowdBody());
  // Long enough for the rest of the sinking and the whole rise, about 0.4 s each at most in the
  // other tests.
  Wait(1.0f);
  EXPECT_FALSE(Plate().IsEnable);
  EXPECT_EQ(Plate().AnimController->CurrentStateName(), "Up");
}

TEST_F(LaserGateTest, TheBarrierSpansTheFirstBeamAsAThinSlabAlongItsLongerSide) {
  struct Case {
    glm::vec3 start, end;
    glm::vec3 position, scale;
  };
  // The position is the midpoint of the first anchor pair, and the height is 1 whatever the
  // anchors' y. Row one spans 4 in x and 1 in z, so x gets the length 4 and z the thickness 0.03.
  // Row two spans 0.5 and 3, so z gets the length. Row three spans 2 on both, so neither side is
  // longer and both stay at 0.03.
  const Case table[] = {
      {{0, 0, 0}, {4, 0, 1}, {2, 0, 0.5f}, {4, 1, 0.03f}},
      {{1, 0.5f, 2}, {0.5f, 0.5f, -1}, {0.75f, 0.5f, 0.5f}, {0.03f, 1, 3}},
      {{0, 0, 0}, {-2, 1, 2}, {-1, 0.5f, 1}, {0.03f, 1, 0.03f}},
  };
  for (const Case& c : table) {
    engine::GameObject& object = world_->CreateGameObject("Gate");
    auto& gate = object.AddComponent<DoorLaser>();
    // Parents the anchor first and places it afterwards, so the position set is the one the gate
    // finds when it reads position().
    auto anchor = [&](glm::vec3 at) {
      engine::GameObject& a = world_->CreateGameObject("Anchor");
      a.transform().SetParent(&object.transform());
      a.transform().SetPosition(at);
      return engine::Ref<engine::Transform>(&a.transform());
    };
    // The second beam lies 0.3 above the first. A barrier centred on both beams would sit 0.15 too
    // high and fail the position check.
    gate.trnStart = {anchor(c.start), anchor(c.start + glm::vec3(0, 0.3f, 0))};
    gate.trnEnd = {anchor(c.end), anchor(c.end + glm::vec3(0, 0.3f, 0))};
    engine::GameObject& barrier = world_->CreateGameObject("Barrier");
    // Starts inactive, so that finding it active later proves UpdateState switched it on.
    barrier.SetActive(false);
    gate.Barrier = &barrier.transform();
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& beam = world_->CreateGameObject("Beam");
      auto& line = beam.AddComponent<LaserLine>();
      line.Line = &beam.AddComponent<engine::LineRenderer>();
      gate.LaserLines.emplace_back(&line);
    }
    // Called by hand without a step, so the barrier and the beams have to be laid out within this
    // call.
    gate.UpdateState(true);
    EXPECT_TRUE(barrier.activeSelf());
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(barrier.transform().position()[axis], c.position[axis], 1e-5f);
      EXPECT_NEAR(barrier.transform().localScale()[axis], c.scale[axis], 1e-5f);
    }
    // Beam i runs from start anchor i to end anchor i, which is why the lists are matched by
    // index.
    for (size_t i = 0; i < 2; ++i) {
      const auto& positions = gate.LaserLines[i]->Line->positions;
      ASSERT_EQ(positions.size(), 2u);
      EXPECT_EQ(positions[0], gate.trnStart[i]->position()) << "beam " << i;
      EXPECT_EQ(positions[1], gate.trnEnd[i]->position());
      EXPECT_TRUE(gate.LaserLines[i]->Line->enabled());
    }
    gate.UpdateState(false);
    EXPECT_FALSE(barrier.activeSelf());
    EXPECT_FALSE(gate.LaserLines[1]->Line->enabled());
  }
}

TEST_F(LaserGateTest, BeamsStepThroughTheFiveRowsOfTheirStripEveryThreeHundredthsOfASecond) {
  std::set<int> firstRows;
  const engine::Material* shared = world_->resources().Load<engine::Material>("LaserBeam");
  // Each seed makes a new beam with a repeatable first row; 40 seeds give the four possible rows
  // ample chance to turn up.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    world_->random().InitState(seed);
    engine::GameObject& object = world_->CreateGameObject("Beam");
    auto& beam = object.AddComponent<LaserLine>();
    beam.Line = &object.AddComponent<engine::LineRenderer>();
    beam.Line->material = world_->resources().Load<engine::Material>("LaserBeam");
    // Each value the offset takes, from the step that gave the beam its own material
    std::vector<float> offsets;
    for (int frame = 0; frame < 40; ++frame) {
      Step();
      const engine::Material& material = *beam.Line->material;
      // Until the beam has its own material it still points at the shared asset, whose offset says
      // nothing about the beam's steps.
      if (&material == shared) continue;
      EXPECT_EQ(material.textureOffset.x, 0.0f);
      // Stores an offset only when it changes. Neighbouring rows differ, so each entry is one step
      // however many frames it was shown.
      if (offsets.empty() || material.textureOffset.y != offsets.back()) {
        offsets.push_back(material.textureOffset.y);
      }
    }
    // 40 frames last about 0.67 s. A step of 0.03 s falls due about every second frame, giving
    // some 20 steps, and 18 leaves room for the start. The assertion also guards the front() below
    // against an empty list.
    ASSERT_GE(offsets.size(), 18u) << "a step about every two frames of 1/60 s";
    // Rows are 0.2 apart, so an offset of 0.6 is row 3; rounding absorbs the float error of the
    // division.
    firstRows.insert(static_cast<int>(std::lround(offsets.front() / 0.2f)));
    for (size_t i = 0; i < offsets.size(); ++i) {
      const float row = offsets[i] / 0.2f;
      EXPECT_NEAR(row, std::round(row), 1e-4f) << offsets[i];
      EXPECT_GE(row, -1e-4f);
      EXPECT_LE(row, 4.0001f);
      if (i > 0) {
        // From row 4, (4 + 1) % 5 gives 0, so the strip starts over.
        EXPECT_EQ(std::lround(row), (std::lround(offsets[i - 1] / 0.2f) + 1) % 5)
            << "rows follow in order and wrap after 0.8";
      }
    }
    // Switches the finished beam off before the next seed is set, so that rounds do not overlap.
    object.SetActive(false);
  }
  EXPECT_EQ(firstRows, (std::set<int>{0, 1, 2, 3})) << "the first row drawn is 0 to 3, never 4";
  EXPECT_EQ(world_->resources().Load<engine::Material>("LaserBeam")->textureOffset, glm::vec2(0.0f))
      << "each beam scrolls its own copy";
}

TEST_F(LaserGateTest, AnActiveGateStopsTheCrowdAndAnOpenOneLetsItThrough) {
  world_->messages().Publish(StateScene::GamePlay);
  Level().CrowdController->transform().SetPosition({0, 0, 11});
  Step();
  auto* joystick = engine::VirtualJoystick::GetJoystick(*world_, "Movement");
  // Pushes the stick fully for the given time and returns the crowd's z after letting go. A drag
  // of -radius in y walks towards greater z, where the gate stands.
  auto drive = [&](float seconds) {
    joystick->PointerDown({0, 0});
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      joystick->Drag({0, -joystick->radius});
      Step();
    }
    joystick->PointerUp();
    Step();
    return Level().CrowdController->transform().position().z;
  };
  const float held = drive(1.0f);
  EXPECT_GT(held, 13.0f) << "walked up to the gate";
  EXPECT_LT(held, 14.0f) << "held back by the barrier of GateOne";
  // Only the entry is sent and no exit, so the gate has to open once the plate is down, while the
  // presser is still on it.
  Plate().OnTriggerEnter(Toucher("TriggerEnemy"));
  Wait(0.5f);
  ASSERT_FALSE(On(Gate("GateOne")));
  // Goes on from where the first walk was held, so passing 15 means crossing the place that
  // stopped it.
  EXPECT_GT(drive(0.5f), 15.0f) << "through the open gate";
}

TEST_F(LaserGateTest, MissingReferencesAreReportedOnceByNameAndThePlateDoesWhatItCan) {
  struct Case {
    const char* what;
    std::function<void(LaserTrigger&)> breakIt;
    const char* error;
    bool toggles;
  };
  // A copy of a level object comes from the level's file too
  const std::string broken = LevelFile() + ": Broken (LaserTrigger): has ";
  // The last column tells whether a press still works. Only the animator is needed for that;
  // without gates, button or zone the plate still changes its own state.
  const Case table[] = {
      {"no animator", [](LaserTrigger& p) { p.AnimController = nullptr; },
       "no AnimController, so it cannot be pressed", false},
      {"no gates", [](LaserTrigger& p) { p.Doors.clear(); }, "no gates in Doors", true},
      {"no button", [](LaserTrigger& p) { p.MeshButton = nullptr; }, "no MeshButton", true},
      {"no zone",
       [](LaserTrigger& p) {
         // Keeps the collider but makes it solid. The handlers are called directly below, so the
         // press still arrives.
         p.gameObject().GetComponent<engine::Collider>()->SetIsTrigger(false);
       },
       "no trigger collider on its object", true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    engine::GameObject* copy = world_->Instantiate(Plate().gameObject(), nullptr);
    copy->SetName("Broken");
    // Switched off before its first step, so the reference is already gone when the plate starts
    // and checks itself.
    copy->SetActive(false);
    LaserTrigger& plate = *copy->GetComponent<LaserTrigger>();
    c.breakIt(plate);
    engine::LogCapture log;
    copy->SetActive(true);
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, broken + c.error));
    const bool before = plate.IsEnable;
    // Presses the broken plate as well, to show that using it neither crashes nor repeats the
    // error.
    plate.OnTriggerEnter(CrowdBody());
    Wait(0.4f);
    plate.OnTriggerExit(CrowdBody());
    Wait(0.4f);
    EXPECT_EQ(plate.IsEnable != before, c.toggles);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "reported once, at the start";
    world_->DestroyImmediate(copy);
  }
}

TEST_F(LaserGateTest, AGateMissingItsBarrierOrAnchorsIsReportedOnceAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(DoorLaser&)> breakIt;
    const char* error;
  };
  const Case table[] = {
      {"no barrier", [](DoorLaser& g) { g.Barrier = nullptr; }, "has no Barrier"},
      {"no anchors",
       [](DoorLaser& g) {
         g.trnStart.clear();
         g.trnEnd.clear();
         g.LaserLines.clear();
       },
       "has no anchor pair"},
      {"mismatched", [](DoorLaser& g) { g.trnEnd.pop_back(); }, "of different lengths"},
      {"beam without line", [](DoorLaser& g) { g.LaserLines[1]->Line = nullptr; },
       "a beam without its Line"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    engine::GameObject* copy = world_->Instantiate(Gate("GateOne").gameObject(), nullptr);
    copy->SetName("BrokenGate");
    DoorLaser& gate = *copy->GetComponent<DoorLaser>();
    // Lets the intact copy start first, so the only errors captured below come from the
    // UpdateState calls.
    Step();
    c.breakIt(gate);
    engine::LogCapture log;
    // Two calls in opposite directions but one error: the gate remembers that it has reported.
    gate.UpdateState(false);
    gate.UpdateState(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, LevelFile() + ": BrokenGate (DoorLaser): "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    // A gate that cannot be switched must not announce a toggle either.
    EXPECT_TRUE(Events("laser_toggled").empty());
    world_->DestroyImmediate(copy);
  }
}

}  // namespace
