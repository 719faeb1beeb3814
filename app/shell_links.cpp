#include "app/shell_links.h"

ShellLinks& mShellLinks() {
    static ShellLinks links;
    return links;
}

void mResetShellLinks() {
    mShellLinks() = ShellLinks{};
}
