// The event names the game may report; the texts reach the analytics services as written.
#pragma once

namespace Orvane::Tracking {

// Keeps the event texts as compile-time C strings, which convert to the string_view that
// TrackEvent takes and last for the whole program, so a view of one never dangles.
struct TrackingEvent {
  static constexpr const char* Event_Reward_Completed = "reward_completed";
  static constexpr const char* Event_Inter_Watched = "interstitial_watched";
  static constexpr const char* Event_Reward_Watched = "reward_watched";
  static constexpr const char* Play_Level = "play_level";
  static constexpr const char* Finish_Level = "finish_level";
  // The constant's name does not always predict the text: this one sends "pvp_click", and
  // CONSENT_AGREE below sends "agree_consent". Look up the text, not the constant, when matching
  // against reported data.
  static constexpr const char* PVP = "pvp_click";
  static constexpr const char* Used_Costume = "used_costume";
  static constexpr const char* Buy_Gold_Costume = "buy_gold_costume";
  static constexpr const char* Buy_Video_Costume = "buy_video_costume";
  static constexpr const char* Claim_All_Battle_Pass = "claim_all_battle_pass";
  static constexpr const char* Claim_Battle_Pass = "claim_battle_pass";
  static constexpr const char* CONSENT_DIALOG_SHOW = "show_consent";
  static constexpr const char* CONSENT_AGREE = "agree_consent";
  // The REWARD prefix is not part of this text, unlike the three reward constants that follow it.
  static constexpr const char* REWARD_USE_HINT = "use_hint";
  static constexpr const char* REWARD_LUCKY_SPIN = "reward_lucky_spin";
  static constexpr const char* REWARD_SHOP = "reward_shop";
  static constexpr const char* REWARD_SPECIAL_OFFER = "reward_special_offer";
  static constexpr const char* LUCKY_SPIN_CLICK = "lucky_spin_click";
  static constexpr const char* LUCKY_SPIN_HOME_CLICK = "lucky_spin_home_click";
  static constexpr const char* SHOP_HOME_CLICK = "shop_home_click";
  static constexpr const char* WEAPON_HOME_CLICK = "weapon_home_click";
  static constexpr const char* BATTLEPASS_HOME_CLICK = "battlepass_home_click";
  static constexpr const char* CUSTOME_HOME_CLICK = "custome_home_click";
  static constexpr const char* DAILYMISSION_HOME_CLICK = "dailymission_home_click";
  static constexpr const char* DAILY_REWARD_HOME_CLICK = "daily_reward_home_click";
  static constexpr const char* SPECIAL_OFFER_HOME_CLICK = "special_offer_home_click";
  // From here on the texts are in mixed case. Firebase event names are case-sensitive, so changing
  // the case would start a separate event instead of continuing this one.
  static constexpr const char* CLAIM_GOLD_DAILY_MISSION = "Claim_Gold_Daily_Mission";
  static constexpr const char* CLAIM_DAILY_REWARD = "Claim_Daily_Reward";
  static constexpr const char* CRAFT_WEAPON_COMPLETE = "Craft_Weapon_Complete";
  static constexpr const char* WEAPON_EQUIP = "Weapon_Equip";
};

}  // namespace Orvane::Tracking
