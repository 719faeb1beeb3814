// Text of the kit's pictures through Pango and fontconfig: the faces the graphs name ("Arial",
// "Times New Roman", "Courier New", ...) are found by fontconfig (Liberation's metric twins where
// installed), text extents are the laid-out text's own (hinting off, so that they scale with the
// size), and the renderer draws the same layout. Texts are the system's Windows-1252.
#pragma once
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace host::gfx::detail {

struct Seg;

// The face a segment's net text font names ("name = Arial-GDI-VECTOR" gives "Arial"); "Arial"
// when it names none.
std::string textFace(const Seg* s);

// The size of a text laid out with an em of 1: its advance width, the distance from the line's top
// to its baseline, the line's whole height, and how far its letters' ink reaches above and below
// the baseline.
struct TextSize {
    double width = 0, ascent = 0, height = 0, inkAbove = 0, inkBelow = 0;
};
TextSize measureText(std::string_view face, std::string_view text);

// Draws `text` on `cr` with the baseline's start at the current point of the current
// transformation, its em `em` units of it.
void showText(cairo_t* cr, std::string_view face, std::string_view text, double em);

} // namespace host::gfx::detail
