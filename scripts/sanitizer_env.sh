# Sourced by the scripts that build or run under the sanitizers: the compile flags and the
# runtime options. Coverage for the fuzz targets is limited to the code they reach (see
# tests/sanitizer/coverage.allow).
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SANITIZER_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
-fsanitize=fuzzer-no-link -fsanitize-coverage-allowlist=$repo_root/tests/sanitizer/coverage.allow \
-fsanitize-coverage-ignorelist=$repo_root/tests/sanitizer/coverage.ignore"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi
