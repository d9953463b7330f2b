// Cost of one compact number text and one countdown text, the two formats a HUD may refresh
// every frame.
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_int.hpp>

#include "core/utils/math_utils.h"
#include "core/utils/number_converter.h"
#include "core/utils/time_utils.h"

namespace {

using boost::multiprecision::cpp_int;
using Orvane::Core::Runtime::Utils::MathUtils;
using Orvane::Core::Runtime::Utils::NumberConverter;
using Orvane::Core::Runtime::Utils::NumberLengthType;
using Orvane::Core::Runtime::Utils::TimeUtils;

// Grouped digits, a named unit and a letter unit
void BM_ToStringN0(benchmark::State& state) {
  const cpp_int numbers[] = {cpp_int(123456), cpp_int(1234567890), MathUtils::PowBigInt(7, 40)};
  const cpp_int& number = numbers[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberConverter::ToStringN0(number, NumberLengthType::Medium));
  }
}
BENCHMARK(BM_ToStringN0)->Arg(0)->Arg(1)->Arg(2);

void BM_FormatTime(benchmark::State& state) {
  const int64_t seconds = state.range(0);
  for (auto _ : state) benchmark::DoNotOptimize(TimeUtils::FormatTime(seconds));
}
BENCHMARK(BM_FormatTime)->Arg(45)->Arg(3605)->Arg(90061);

}  // namespace

BENCHMARK_MAIN();
