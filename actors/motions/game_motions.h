// The motions of the game's characters and machines that its animator controllers name: a
// crewmate's or imposter's idle, run, blows and fall, the weapon swings, the emotes, and the
// spaceship's hover and take-off. Added to a world's motion library before its content loads.
#pragma once

namespace engine {
class MotionLibrary;
}

void RegisterGameMotions(engine::MotionLibrary& motions);
