// The level checks of how mechanisms are wired: a door, plate, gate or trap whose references
// leave it doing nothing, and lists with empty entries; and a crewmate the level does not count.
// A reference to an object that is not there is the content loader's error already, reported as
// it builds the level.
#pragma once

namespace app {

struct LevelParts;
class LevelReport;

void CheckWiring(const LevelParts& parts, LevelReport& report);

}  // namespace app
