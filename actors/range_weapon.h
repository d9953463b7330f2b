// Marks a ranged weapon's model; it carries no data and does nothing.
#pragma once

#include "engine/component.h"

class RangeWeapon : public engine::Component {};
