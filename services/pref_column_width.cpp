#include "services/pref_column_width.h"

namespace {
// The preference page's default width.
constexpr double kStartWidth = 8.0;
double s_columnWidth = kStartWidth;
} // namespace

double mGetPrefColumnWidth() {
    if (s_columnWidth < 0.25)
        s_columnWidth = 0.25;
    return s_columnWidth;
}

void mSetPrefColumnWidth(double width) {
    s_columnWidth = width;
}

void mResetPrefColumnWidth() {
    s_columnWidth = kStartWidth;
}
