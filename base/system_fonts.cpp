#include "base/system_fonts.h"

#include "base/assert.h"
#include "host/gdi/font_dialog.h"

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

using host::gdi::FontObject;
using host::gdi::LogicalFont;

namespace {

FontObject g_hSystemFont = 0;
FontObject g_hDialogFont = 0;

// The language of the first of the variables that is set ("ja_JP.UTF-8" gives "ja").
std::string localeLanguage(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string text = value;
        return text.substr(0, text.find_first_of("_.@"));
    }
    return {};
}

// Replaces `font` by a new font object; the stock font is never deleted.
void replaceFont(FontObject& font, FontObject by) {
    if (font != 0)
        host::gdi::deleteFontObject(font);
    font = by;
}

// Lets the user choose a font in place of `font`, starting from it.
void chooseFont(FontObject& font, bool fixedPitchOnly) {
    LogicalFont current;
    host::gdi::TextMetrics metrics;
    host::gdi::FontDialogRequest request;
    request.fixedPitchOnly = fixedPitchOnly;
    if (host::gdi::fontObjectSpec(font, current) && host::gdi::fontObjectMetrics(font, metrics)) {
        request.face = current.face;
        request.pointTenths = host::gdi::pointsForHeight(metrics.height - metrics.internalLeading);
        request.bold = current.weight >= host::gdi::FW_BOLD;
        request.italic = current.italic;
        request.underline = current.underline;
    }
    const auto choice = host::gdi::showFontDialog(request);
    if (!choice)
        return;
    LogicalFont chosen;
    chosen.height = host::gdi::heightForPoints(choice->pointTenths);
    chosen.weight = choice->weight;
    chosen.italic = choice->italic;
    chosen.underline = choice->underline;
    chosen.charset = current.charset;
    chosen.pitchAndFamily =
        fixedPitchOnly ? current.pitchAndFamily : static_cast<unsigned char>(host::gdi::DEFAULT_PITCH);
    chosen.face = choice->face;
    replaceFont(font, host::gdi::createFontObject(chosen));
}

} // namespace

bool mIsJapaneseSystemLocale() {
    return localeLanguage({"LC_ALL", "LC_CTYPE", "LANG"}) == "ja";
}

bool mIsHungarianUserLanguage() {
    return localeLanguage({"LC_ALL", "LC_MESSAGES", "LANG"}) == "hu";
}

void mCreateSystemFont() {
    FontObject font = host::gdi::stockSystemFont();
    if (mIsJapaneseSystemLocale()) {
        LogicalFont spec;
        spec.height = -13;
        spec.weight = host::gdi::FW_SEMIBOLD;
        spec.charset = host::gdi::ANSI_CHARSET;
        spec.face = "MS Sans Serif";
        font = host::gdi::createFontObject(spec);
    }
    replaceFont(g_hSystemFont, font);
}

FontObject mGetSystemFont() {
    if (g_hSystemFont == 0 || !host::gdi::isFontObject(g_hSystemFont))
        return mAssert("g_hSystemFont", __FILE__, __LINE__), 0;
    return g_hSystemFont;
}

void mResetSystemFont() {
    chooseFont(g_hSystemFont, false);
}

void mDeleteSystemFont() {
    replaceFont(g_hSystemFont, 0);
}

void mCreateDialogFont() {
    LogicalFont spec;
    spec.height = -13;
    spec.width = 8;
    spec.weight = host::gdi::FW_NORMAL;
    spec.charset = mIsHungarianUserLanguage() ? host::gdi::EASTEUROPE_CHARSET : host::gdi::ANSI_CHARSET;
    spec.pitchAndFamily = host::gdi::FIXED_PITCH | host::gdi::FF_MODERN;
    spec.face = "Courier";
    replaceFont(g_hDialogFont, host::gdi::createFontObject(spec));
}

FontObject mGetDialogFont() {
    if (g_hDialogFont == 0 || !host::gdi::isFontObject(g_hDialogFont))
        return mAssert("g_hDialogFont", __FILE__, __LINE__), 0;
    return g_hDialogFont;
}

void mResetDialogFont() {
    chooseFont(g_hDialogFont, true);
}

void mDeleteDialogFont() {
    replaceFont(g_hDialogFont, 0);
}

void mChangeDlgControlsForJapanOS(host::WindowId dialog, int height, const char* face) {
    if (!mIsJapaneseSystemLocale() || face == nullptr)
        return;
    // One font per height and face rather than one per control: a dialog opened again and
    // again must not make new fonts each time.
    static std::map<std::pair<int, std::string>, FontObject> fonts;
    FontObject& font = fonts[{height, face}];
    if (font == 0 || !host::gdi::isFontObject(font)) {
        LogicalFont spec;
        spec.height = height;
        spec.weight = host::gdi::FW_SEMIBOLD;
        spec.charset = host::gdi::ANSI_CHARSET;
        spec.face = face;
        font = host::gdi::createFontObject(spec);
    }
    host::enumChildWindows(
        dialog,
        [font](host::WindowId window, host::LPARAM) {
            if (host::windowKind(window) == host::WindowKind::Control)
                host::setWindowFont(window, font);
            return 1;
        },
        0);
}
