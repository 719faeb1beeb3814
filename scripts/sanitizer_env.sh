# Sourced by the scripts that build or run the sanitizer tree build-asan/.
# The host layer is linked into the base library and into each program that links the engine, so
# the same definitions (type names of the window model's classes) are registered once per module
# by design. Level 1 still reports a global defined twice with different sizes: a real clash.
case ":${ASAN_OPTIONS:-}:" in
  *:detect_odr_violation=*) ;;
  *) export ASAN_OPTIONS="detect_odr_violation=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" ;;
esac
# The leak checker's tracking of dynamic thread-local blocks (through __tls_get_addr) records a
# block at a bogus address for some of the short-lived threads the libraries behind the picture
# exports start (a REGRESS residual plot saved as PNG, then a plot saved as JPEG, shows it in about
# one run of three), and its tracer then crashes at the program's exit: "Tracer caught signal 11
# ... LeakSanitizer has encountered a fatal error". Without that tracking the static blocks and
# every stack and heap are still scanned.
case ":${ASAN_OPTIONS}:" in
  *:intercept_tls_get_addr=*) ;;
  *) export ASAN_OPTIONS="${ASAN_OPTIONS}:intercept_tls_get_addr=0" ;;
esac
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
