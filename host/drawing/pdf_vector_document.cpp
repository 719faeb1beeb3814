#include "host/gdi/pdf_printer.h"
#include "host/text/cp1252.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace host::gdi {

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void inkOf(cairo_t* cr, Colour colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}
} // namespace

std::string vectorPdfDocument(const PdfVectorJob& job) {
    std::string out;
    const double unit = 72.0 / job.unitsPerInch;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &out, job.pageWidth * unit, job.pageHeight * unit);
    const std::string title = cp1252ToUtf8(job.title);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kestrix");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, job.started.c_str());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, unit, unit);
    for (const auto& page : *job.pages) {
        for (const PdfStep& step : page) {
            switch (step.kind) {
            case PdfStep::Text: {
                const FontSpec& f = step.font;
                inkOf(cr, step.colour);
                cairo_select_font_face(
                    cr, "Courier New",
                    (f.style & FONT_ITALIC) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                    (f.style & FONT_BOLD) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr, f.pixelHeight);
                // `y` is the top of the text; its baseline is one ascent lower.
                const int32_t ascent = (f.pixelHeight * 4 + 4) / 5;
                cairo_move_to(cr, step.x, step.y + ascent);
                const std::string utf8 = cp1252ToUtf8(step.text);
                cairo_show_text(cr, utf8.c_str());
                if (f.style & FONT_UNDERLINE) {
                    const double advance =
                        std::max<int32_t>(1, (f.pixelHeight * kPdfTextAdvance + 999) / 1000);
                    const double under = step.y + ascent + std::max<int32_t>(1, f.pixelHeight / 10);
                    cairo_move_to(cr, step.x, under);
                    cairo_line_to(cr, step.x + advance * static_cast<double>(step.text.size()), under);
                    cairo_set_line_width(cr, std::max(1, f.pixelHeight / 15));
                    cairo_stroke(cr);
                }
                break;
            }
            case PdfStep::Fill:
                inkOf(cr, step.colour);
                cairo_rectangle(cr, step.rect.left, step.rect.top, step.rect.width(), step.rect.height());
                cairo_fill(cr);
                break;
            case PdfStep::ImageStep: {
                cairo_surface_t* image =
                    cairo_image_surface_create(CAIRO_FORMAT_RGB24, step.width, step.height);
                cairo_surface_flush(image);
                unsigned char* data = cairo_image_surface_get_data(image);
                const int stride = cairo_image_surface_get_stride(image);
                for (int32_t y = 0; y < step.height && data; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                    const auto* src = reinterpret_cast<const unsigned char*>(step.text.data()) +
                                      static_cast<std::size_t>(y) * static_cast<std::size_t>(step.width) * 3;
                    for (int32_t x = 0; x < step.width; ++x)
                        row[x] =
                            (uint32_t{src[x * 3]} << 16) | (uint32_t{src[x * 3 + 1]} << 8) | src[x * 3 + 2];
                }
                cairo_surface_mark_dirty(image);
                cairo_save(cr);
                cairo_translate(cr, step.rect.left, step.rect.top);
                cairo_scale(cr, static_cast<double>(step.rect.width()) / step.width,
                            static_cast<double>(step.rect.height()) / step.height);
                cairo_set_source_surface(cr, image, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(image);
                break;
            }
            case PdfStep::Picture:
                cairo_save(cr);
                cairo_rectangle(cr, step.rect.left, step.rect.top, step.rect.width(), step.rect.height());
                cairo_clip(cr);
                cairo_translate(cr, step.rect.left, step.rect.top);
                cairo_scale(cr, static_cast<double>(step.rect.width()) / step.width,
                            static_cast<double>(step.rect.height()) / step.height);
                step.paint(cr);
                cairo_restore(cr);
                break;
            }
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? out : std::string();
}

} // namespace host::gdi
