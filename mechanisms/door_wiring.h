// What both door kinds check when they start: a door without its animator or its blocking zone
// could never open properly, so it says so once and stays shut.
#pragma once

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// False, with one error naming the door and what it lacks, when a reference is missing
bool CheckDoorWiring(const engine::Component& door, const engine::Ref<engine::GameObject>& zone,
                     const engine::Ref<engine::Animator>& animator);
