#include "graphdoc/print_preload.h"

namespace ged {
namespace {

bool g_loaded = false;

} // namespace

bool mPreloader_Load_KSXPrint() {
    g_loaded = true;
    return true;
}

void mPreloader_Unload_KSXPrint() {
    g_loaded = false;
}

bool mIsKSXPrintPreloaded() {
    return g_loaded;
}

} // namespace ged
