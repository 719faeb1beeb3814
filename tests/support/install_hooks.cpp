// Every test program starts with the layers wired as the program wires them at start-up.
#include "app/layer_hooks.h"

namespace {
const bool g_hooksInstalled = (mInstallLayerHooks(), true);
} // namespace
