/*
 * Passes one world's type registry to a registration function per library or folder in turn, then
 * passes on the same world's motions. It works only through the world it is given and keeps no
 * state of its own between calls.
 */
#include "composition/register_game.h"

#include "actors/motions/game_motions.h"
#include "actors/register_actor_types.h"
#include "core/register_core_types.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"
#include "game/register_flow_types.h"
#include "mechanisms/register_mechanism_types.h"
#include "sdk/ads/register_ads_sdk_types.h"
#include "services/register_service_types.h"
#include "ui/register_ui_types.h"
#include "vocabulary/register_vocabulary_types.h"

void RegisterGame(engine::World& world) {
  engine::TypeRegistry& types = world.types();
  Orvane::Core::Runtime::RegisterCoreTypes(types);
  sdk::RegisterAdsSdkTypes(types);
  RegisterVocabularyTypes(types);
  RegisterServiceTypes(types);
  RegisterActorTypes(types);
  RegisterMechanismTypes(types);
  RegisterUiTypes(types);
  RegisterFlowTypes(types);
  RegisterGameMotions(world.motions());
}
