// Configuration assets of the two character kinds; they hold no fields.
#pragma once

#include "engine/scene/asset.h"

class CrewmateConfig : public engine::Asset {};

class ImposterConfig : public engine::Asset {};
