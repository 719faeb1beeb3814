#include "app/startup/restart_confirm.h"

#include "app/windows/shell_links.h"

namespace {
constexpr int kLayoutMode = 3;
} // namespace

bool mConfirmEngineRestart() {
    return !mShellLinks().graphExists() || mShellLinks().currentGraph().mode != kLayoutMode;
}
