#include "host/gfx/gfx_text.h"

#include "host/gfx/gfx_state.h"
#include "host/text/cp1252.h"

#include <pango/pangocairo.h>

#include <map>

namespace host::gfx::detail {

namespace {
// Layouts are made at this em (in Pango units of a pixel) and scaled: with hinting off, glyph
// advances scale exactly.
constexpr double kMeasureEm = 1024;

cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

// The one context that measures: texts are measured the same before and after any drawing.
PangoContext* measuringContext() {
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        pango_cairo_context_set_font_options(c, fontOptions());
        pango_cairo_context_set_resolution(c, 72);
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return context;
}

PangoFontDescription* describe(std::string_view face, double em) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, std::string(face).c_str());
    pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
    return d;
}

void lay(PangoLayout* layout, std::string_view face, std::string_view text, double em) {
    PangoFontDescription* d = describe(face, em);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    const std::string utf8 = cp1252ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
}
} // namespace

std::string textFace(const Seg* s) {
    auto name = netValue(s, "text font", "name");
    std::string face = name ? trim(*name) : std::string();
    // Quotes may enclose the name; a driver suffix ("-GDI-VECTOR") may follow it.
    std::erase(face, '"');
    std::erase(face, '\'');
    for (const char* suffix : {"-gdi-vector", "-gdi"}) {
        const size_t at = lower(face).find(suffix);
        if (at != std::string::npos)
            face.erase(at);
    }
    face = trim(face);
    return face.empty() ? "Arial" : face;
}

TextSize measureText(std::string_view face, std::string_view text) {
    // Measured texts repeat (tick labels, legends): keep what was measured.
    static std::map<std::pair<std::string, std::string>, TextSize> known;
    auto key = std::make_pair(std::string(face), std::string(text));
    if (auto it = known.find(key); it != known.end())
        return it->second;
    PangoLayout* layout = pango_layout_new(measuringContext());
    lay(layout, face, text, kMeasureEm);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    TextSize size;
    size.width = logical.width / (PANGO_SCALE * kMeasureEm);
    size.height = logical.height / (PANGO_SCALE * kMeasureEm);
    const int baseline = pango_layout_get_baseline(layout);
    size.ascent = baseline / (PANGO_SCALE * kMeasureEm);
    if (ink.height > 0) {
        size.inkAbove = (baseline - ink.y) / (PANGO_SCALE * kMeasureEm);
        size.inkBelow = (ink.y + ink.height - baseline) / (PANGO_SCALE * kMeasureEm);
    }
    g_object_unref(layout);
    if (known.size() > 4096)
        known.clear();
    known.emplace(std::move(key), size);
    return size;
}

void showText(cairo_t* cr, std::string_view face, std::string_view text, double em) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    cairo_font_options_t* options = cairo_font_options_copy(fontOptions());
    // The surface's own antialiasing (none for black-and-white pictures) holds for text too.
    cairo_font_options_set_antialias(options, cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE
                                                  ? CAIRO_ANTIALIAS_NONE
                                                  : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    lay(layout, face, text, em);
    cairo_rel_move_to(cr, 0, -pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

} // namespace host::gfx::detail
