// Shared read-only colours (red, green, blue, alpha in [0, 1]); most channels are n / 255.
#pragma once

#include <glm/vec4.hpp>

namespace Orvane::Core::Runtime::Utils {

// The constants are separate literals, so names that hold equal values today do not follow each
// other when one is edited. To get a byte back, multiply by 255 and round.
struct ColorUtils {
  ColorUtils() = delete;

  // 0.92156863 * 255 is 235 and 0.015686275 * 255 is 4, giving (255, 235, 4).
  static constexpr glm::vec4 Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  // 0.752941 * 255 falls just under 192, so truncating instead of rounding would give 191.
  static constexpr glm::vec4 Orange{1.0f, 0.752941f, 0.0f, 1.0f};
  static constexpr glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
  // White like Shown, so a blend between the two changes alpha alone; halfway it equals Shown2.
  static constexpr glm::vec4 Faded{1.0f, 1.0f, 1.0f, 0.0f};
  static constexpr glm::vec4 Shown{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 Shown2{1.0f, 1.0f, 1.0f, 0.5f};
  static constexpr glm::vec4 UIBg{0.0f, 0.0f, 0.0f, 0.8f};
  // 0.5 * 255 is 127.5 and ClickedButton's 0.7 * 255 is 178.5, so neither grey is a whole byte
  // value.
  static constexpr glm::vec4 DisableButton{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr glm::vec4 ClickedButton{0.7f, 0.7f, 0.7f, 1.0f};
  static constexpr glm::vec4 TextOrange{1.0f, 0.682353f, 0.0f, 1.0f};
  static constexpr glm::vec4 TextLightBlue{0.4f, 0.6784314f, 1.0f, 1.0f};
  static constexpr glm::vec4 TextGreen{0.427451f, 0.6980392f, 0.1568628f, 1.0f};
  static constexpr glm::vec4 TextBlue{0.25490198f, 0.78039217f, 1.0f, 1.0f};
  static constexpr glm::vec4 TextUpgrade{0.7490196f, 0.44705883f, 0.0f, 1.0f};
  static constexpr glm::vec4 TextReset{0.27450982f, 0.5882353f, 0.16078432f, 1.0f};
  static constexpr glm::vec4 ColorGreenLevelUp{0.5137255f, 0.8666667f, 0.14509805f, 1.0f};
  static constexpr glm::vec4 ColorPurpleVip{0.79607844f, 0.36078432f, 0.99607843f, 1.0f};
  static constexpr glm::vec4 ColorOrange{0.99215686f, 0.6627451f, 0.09803922f, 1.0f};
  // Alpha is 78 / 255, the same as in ColorRainEnd, so a blend between the two keeps its opacity.
  static constexpr glm::vec4 ColorRainStart{0.1764706f, 0.75686276f, 0.7019608f, 0.30588236f};
  static constexpr glm::vec4 ColorRainEnd{0.14509805f, 0.6784314f, 0.8666667f, 0.30588236f};
  static constexpr glm::vec4 TextPink{0.7058824f, 0.11764706f, 0.49803922f, 1.0f};
  // The league names do not tell the hue: this one is green, SilverLeague purple, BronzeLeague
  // blue and GoldLeague orange.
  static constexpr glm::vec4 NormalLeague{0.1254902f, 0.6313726f, 0.21960784f, 1.0f};
  static constexpr glm::vec4 SilverLeague{0.6f, 0.29411766f, 0.7607843f, 1.0f};
  static constexpr glm::vec4 CloudLock{0.89411765f, 0.94509804f, 0.972549f, 1.0f};
  static constexpr glm::vec4 CloudHalloween{0.96862745f, 0.92156863f, 1.0f, 1.0f};
  static constexpr glm::vec4 CloudMorning{0.32156864f, 0.8235294f, 0.827451f, 1.0f};
  static constexpr glm::vec4 CloudNight{0.31764707f, 0.44313726f, 0.7294118f, 1.0f};
  // Same value as CloudLock, (228, 241, 248).
  static constexpr glm::vec4 CloudButFloor{0.89411765f, 0.94509804f, 0.972549f, 1.0f};
  static constexpr glm::vec4 BannerBottomWin{0.6156863f, 0.06666667f, 0.14117648f, 1.0f};
  static constexpr glm::vec4 BannerTopWin{0.8509804f, 0.10980392f, 0.2509804f, 1.0f};
  static constexpr glm::vec4 BarSpinWin{0.96862745f, 0.85490197f, 0.54509807f, 1.0f};
  static constexpr glm::vec4 XGoldWin{0.79607844f, 0.6901961f, 0.40392157f, 1.0f};
  // Equal to BannerTopLose, (60, 60, 60), whereas the two Win banners differ: (157, 17, 36) below
  // and (217, 28, 64) on top.
  static constexpr glm::vec4 BannerBottomLose{0.23529412f, 0.23529412f, 0.23529412f, 1.0f};
  static constexpr glm::vec4 BannerTopLose{0.23529412f, 0.23529412f, 0.23529412f, 1.0f};
  static constexpr glm::vec4 BarSpinLose{0.5647059f, 0.5647059f, 0.5647059f, 1.0f};
  static constexpr glm::vec4 XGoldLose{0.45882353f, 0.45882353f, 0.45882353f, 1.0f};
  // Same grey as XGoldLose, 117 in each colour channel.
  static constexpr glm::vec4 DailyClose{0.45882353f, 0.45882353f, 0.45882353f, 1.0f};
  static constexpr glm::vec4 Daily{0.2627451f, 0.39215687f, 0.69411767f, 1.0f};
  static constexpr glm::vec4 Slot{0.42352942f, 0.3647059f, 0.2509804f, 1.0f};
  static constexpr glm::vec4 YellowLucky{1.0f, 0.8f, 0.0f, 1.0f};
  static constexpr glm::vec4 OrangeLucky{1.0f, 0.54901963f, 0.007843138f, 1.0f};
  // Same value as Red.
  static constexpr glm::vec4 RedLucky{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 WinXGoldItem{0.9843137f, 0.95686275f, 0.6509804f, 1.0f};
  // Not quite a neutral grey: (163, 163, 160).
  static constexpr glm::vec4 LoseXGoldItem{0.6392157f, 0.6392157f, 0.627451f, 1.0f};
  static constexpr glm::vec4 BgLoseXGoldItem{0.3372549f, 0.36078432f, 0.41960785f, 1.0f};
  static constexpr glm::vec4 BronzeLeague{0.1254902f, 0.49411765f, 0.7490196f, 1.0f};
  static constexpr glm::vec4 GoldLeague{0.8745098f, 0.50980395f, 0.2509804f, 1.0f};
};

}  // namespace Orvane::Core::Runtime::Utils
