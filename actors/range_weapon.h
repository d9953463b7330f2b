// Marks a ranged weapon's model; it carries no data and does nothing.
#pragma once

#include "engine/scene/component.h"

class RangeWeapon : public engine::Component {};
