// crew-escape --check-level FILE: checks a level file, prints what it found and exits, without
// opening a window or playing.
#pragma once

#include <cstdio>

namespace app {

struct Options;

// Writes one line per problem and a summary to `out`; the exit code: 1 when there is an error,
// 0 when there are only warnings or nothing
int RunLevelCheck(const Options& options, std::FILE* out = stdout);

}  // namespace app
