# Sourced by the scripts that build or run the sanitizer tree build-asan/.
# The host layer is linked into the base library and into each program that links the engine, so
# the same definitions (type names of the window model's classes) are registered once per module
# by design. Level 1 still reports a global defined twice with different sizes: a real clash.
case ":${ASAN_OPTIONS:-}:" in
  *:detect_odr_violation=*) ;;
  *) export ASAN_OPTIONS="detect_odr_violation=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" ;;
esac
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
