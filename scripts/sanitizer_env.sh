# Sourced by the scripts that build or run under the sanitizers: the compile flags and the
# runtime options. Coverage instrumentation for the fuzz targets is on everywhere; it is cheap.
SANITIZER_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link -fno-omit-frame-pointer"
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The display and bus libraries windowed tests load keep some allocations until exit
export LSAN_OPTIONS="suppressions=$repo_root/tests/sanitizer/lsan.supp:print_suppressions=0"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi
