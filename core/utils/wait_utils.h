// Shared wait descriptors for routines: `co_await WaitUtils::Wait0p5Sec;` builds nothing per wait.
#pragma once

#include "engine/scene/coroutine.h"

namespace Orvane::Core::Runtime::Utils {

// WaitForFrame resumes at the end of the current frame. The digits of the other names spell their
// seconds of game time, p being the decimal point, except Wait0p66Sec (0.667 s, two thirds),
// Wait1p3Sec (1.333 s, four thirds) and Text (0.08 s, the pace of typed-out text).
struct WaitUtils {
  // The descriptors are constants shared by the routines that await them, so the progress of a
  // wait has to be kept outside them.
  WaitUtils() = delete;

  // This has a different type from the rest: it waits for a point in the frame, not for a length
  // of time, so it is not interchangeable with Wait0Sec.
  static constexpr engine::WaitForEndOfFrame WaitForFrame{};
  static constexpr engine::WaitForSeconds Wait0Sec{0.0};
  static constexpr engine::WaitForSeconds Wait0p001Sec{0.001};
  // Zeros after the p count: 0p005, 0p05 and 0p5 are each ten times the one before.
  static constexpr engine::WaitForSeconds Wait0p005Sec{0.005};
  static constexpr engine::WaitForSeconds Wait0p01Sec{0.01};
  static constexpr engine::WaitForSeconds Wait0p02Sec{0.02};
  // The list is not strictly sorted: 0.015 s stands after 0.02 s, so look through the neighbours
  // before adding a value that seems absent.
  static constexpr engine::WaitForSeconds Wait0p015Sec{0.015};
  static constexpr engine::WaitForSeconds Wait0p03Sec{0.03};
  static constexpr engine::WaitForSeconds Wait0p05Sec{0.05};
  static constexpr engine::WaitForSeconds Wait0p1Sec{0.1};
  static constexpr engine::WaitForSeconds Wait0p12Sec{0.12};
  static constexpr engine::WaitForSeconds Wait0p15Sec{0.15};
  static constexpr engine::WaitForSeconds Wait0p2Sec{0.2};
  // The only name below two seconds that ends in Secs rather than Sec.
  static constexpr engine::WaitForSeconds Wait0p25Secs{0.25};
  static constexpr engine::WaitForSeconds Wait0p3Sec{0.3};
  static constexpr engine::WaitForSeconds Wait0p35Sec{0.35};
  static constexpr engine::WaitForSeconds Wait0p4Sec{0.4};
  static constexpr engine::WaitForSeconds Wait0p5Sec{0.5};
  static constexpr engine::WaitForSeconds Wait0p55Sec{0.55};
  static constexpr engine::WaitForSeconds Wait0p6Sec{0.6};
  // Rounded to three decimals, so repeated waits drift slightly from the exact thirds: three of
  // these add up to 2.001 s, not 2.
  static constexpr engine::WaitForSeconds Wait0p66Sec{0.667};
  static constexpr engine::WaitForSeconds Wait0p7Sec{0.7};
  static constexpr engine::WaitForSeconds Wait0p8Sec{0.8};
  static constexpr engine::WaitForSeconds Wait0p9Sec{0.9};
  static constexpr engine::WaitForSeconds Wait1Sec{1.0};
  static constexpr engine::WaitForSeconds Wait1p1Sec{1.1};
  static constexpr engine::WaitForSeconds Wait1p2Sec{1.2};
  // Three of these add up to 3.999 s, while one together with Wait0p66Sec makes exactly 2.000 s.
  static constexpr engine::WaitForSeconds Wait1p3Sec{1.333};
  static constexpr engine::WaitForSeconds Wait1p4Sec{1.4};
  static constexpr engine::WaitForSeconds Wait1p5Sec{1.5};
  // Three decimals spelled out in full, unlike Wait1p3Sec, whose name stops at the first.
  static constexpr engine::WaitForSeconds Wait1p533Sec{1.533};
  static constexpr engine::WaitForSeconds Wait1p6Sec{1.6};
  static constexpr engine::WaitForSeconds Wait1p7Sec{1.7};
  static constexpr engine::WaitForSeconds Wait1p8Sec{1.8};
  static constexpr engine::WaitForSeconds Wait1p9Sec{1.9};
  // From here on the names end in Secs, except Wait4p1Sec.
  static constexpr engine::WaitForSeconds Wait2Secs{2.0};
  static constexpr engine::WaitForSeconds Wait3Secs{3.0};
  static constexpr engine::WaitForSeconds Wait3p5Secs{3.5};
  static constexpr engine::WaitForSeconds Wait4Secs{4.0};
  static constexpr engine::WaitForSeconds Wait4p1Sec{4.1};
  static constexpr engine::WaitForSeconds Wait4p65Secs{4.65};
  static constexpr engine::WaitForSeconds Wait5Secs{5.0};
  static constexpr engine::WaitForSeconds Wait8Secs{8.0};
  // Named for its use instead of its length: with one wait per character, 25 characters take 25 *
  // 0.08 = 2 s, so changing it changes the pace wherever it is awaited.
  static constexpr engine::WaitForSeconds Text{0.08};
};

}  // namespace Orvane::Core::Runtime::Utils
