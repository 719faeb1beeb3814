#include "app/restart_confirm.h"

#include "app/shell_links.h"

namespace {
constexpr int kLayoutMode = 3;
} // namespace

bool mConfirmEngineRestart() {
    return !mShellLinks().graphExists() || mShellLinks().currentGraph().mode != kLayoutMode;
}
