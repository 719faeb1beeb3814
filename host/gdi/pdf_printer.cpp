#include "host/gdi/pdf_printer.h"

#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <zlib.h>

namespace host::gdi {

namespace {

// The four forms of the fixed-pitch face, by bold (1) and italic (2).
constexpr const char* kFaces[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
// Every character of the face is 600/1000 of the font size wide.
constexpr int32_t kAdvance = 600;

int faceIndex(unsigned char style) {
    return ((style & FONT_BOLD) ? 1 : 0) + ((style & FONT_ITALIC) ? 2 : 0);
}

// Device units (300 per inch) as PDF points (72 per inch), with two decimals.
std::string points(double units) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", units * 72.0 / PdfPrinter::kUnitsPerInch);
    return buffer;
}

std::string pdfString(const std::string& text) {
    std::string out = "(";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32 || u == 127) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + ")";
}

} // namespace

PdfPrinter::PdfPrinter(std::string path) : m_path(std::move(path)) {}

FontFamily PdfPrinter::findFontFamily(const std::string&) const {
    return {true, 0, 0x31}; // every face prints in the fixed-pitch face
}

FontHandle PdfPrinter::createFont(const FontSpec& spec) {
    if (spec.pixelHeight <= 0)
        return 0;
    const FontHandle handle = m_nextFont++;
    m_fonts[handle] = spec;
    return handle;
}

void PdfPrinter::deleteFont(FontHandle font) {
    m_fonts.erase(font);
}

bool PdfPrinter::textMetrics(FontHandle font, TextMetrics& out) const {
    const auto it = m_fonts.find(font);
    if (it == m_fonts.end())
        return false;
    const int32_t h = it->second.pixelHeight;
    out = {h, (h * 4 + 4) / 5, 0, charWidth(font, 'x'), 0};
    return true;
}

int32_t PdfPrinter::charWidth(FontHandle font, unsigned char) const {
    const auto it = m_fonts.find(font);
    if (it == m_fonts.end())
        return 0;
    // The advance rounded up, so that measured text never runs past its place.
    return std::max<int32_t>(1, (it->second.pixelHeight * kAdvance + 999) / 1000);
}

void PdfPrinter::drawText(int32_t x, int32_t y, const std::string& text, FontHandle font, Colour ink,
                          Colour) {
    const auto it = m_fonts.find(font);
    if (!m_inPage || it == m_fonts.end() || text.empty())
        return;
    const FontSpec& spec = it->second;
    char colour[64];
    std::snprintf(colour, sizeof colour, "%.3f %.3f %.3f rg\n", (ink & 0xFF) / 255.0,
                  ((ink >> 8) & 0xFF) / 255.0, ((ink >> 16) & 0xFF) / 255.0);
    std::string& page = m_pages.back();
    // `y` is the top of the text; its baseline is one ascent lower. PDF counts up from the bottom.
    TextMetrics metrics;
    textMetrics(font, metrics);
    page += colour;
    page += "BT /F" + std::to_string(faceIndex(spec.style) + 1) + " " + points(spec.pixelHeight) + " Tf " +
            points(x) + " " + points(pageHeight() - y - metrics.ascent) + " Td " + pdfString(text) +
            " Tj ET\n";
    if (spec.style & FONT_UNDERLINE) {
        const int32_t under = y + metrics.ascent + std::max<int32_t>(1, spec.pixelHeight / 10);
        page += points(x) + " " + points(pageHeight() - under) + " m " + points(x + textWidth(font, text)) +
                " " + points(pageHeight() - under) + " l S\n";
    }
    m_texts.back().push_back(text);
    Step step{Step::Text, {}, text, spec, ink};
    step.x = x;
    step.y = y;
    m_steps.back().push_back(std::move(step));
}

void PdfPrinter::fillRect(const Rect& r, Colour colour) {
    if (!m_inPage)
        return;
    char fill[64];
    std::snprintf(fill, sizeof fill, "%.3f %.3f %.3f rg\n", (colour & 0xFF) / 255.0,
                  ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
    m_pages.back() += fill;
    m_pages.back() += points(r.left) + " " + points(pageHeight() - r.bottom) + " " + points(r.width()) + " " +
                      points(r.height()) + " re f\n";
    m_steps.back().push_back({Step::Fill, r, {}, {}, colour});
}

void PdfPrinter::drawImage(const Rect& r, int32_t width, int32_t height, const std::string& rgb) {
    if (!m_inPage || width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return;
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                  reinterpret_cast<const Bytef*>(rgb.data()), static_cast<uLong>(rgb.size()), 6) != Z_OK)
        return;
    deflated.resize(size);
    const std::size_t index = m_images.size();
    m_images.push_back({m_pages.size() - 1, width, height, std::move(deflated)});
    m_pages.back() += "q " + points(r.width()) + " 0 0 " + points(r.height()) + " " + points(r.left) + " " +
                      points(pageHeight() - r.bottom) + " cm /Im" + std::to_string(index + 1) + " Do Q\n";
    Step step{Step::ImageStep, r, rgb};
    step.width = width;
    step.height = height;
    step.image = index;
    m_steps.back().push_back(std::move(step));
}

bool PdfPrinter::drawPicture(const Rect& r, int32_t width, int32_t height, PicturePainter paint) {
    if (!m_inPage || width <= 0 || height <= 0 || !paint)
        return false;
    Step step{Step::Picture, r};
    step.width = width;
    step.height = height;
    step.paint = std::move(paint);
    m_steps.back().push_back(std::move(step));
    m_vector = true;
    return true;
}

std::vector<std::vector<Rect>> PdfPrinter::pagePictures() const {
    std::vector<std::vector<Rect>> out;
    for (const auto& page : m_steps) {
        out.emplace_back();
        for (const Step& step : page)
            if (step.kind == Step::Picture)
                out.back().push_back(step.rect);
    }
    return out;
}

bool PdfPrinter::startDoc(const std::string& name) {
    if (m_inDoc)
        return false;
    m_inDoc = true;
    m_title = name;
    m_pages.clear();
    m_texts.clear();
    m_images.clear();
    m_steps.clear();
    m_vector = false;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    m_started = stamp;
    return true;
}

bool PdfPrinter::startPage() {
    if (!m_inDoc || m_inPage)
        return false;
    m_inPage = true;
    m_pages.emplace_back();
    m_texts.emplace_back();
    m_steps.emplace_back();
    return true;
}

bool PdfPrinter::endPage() {
    if (!m_inPage)
        return false;
    m_inPage = false;
    return true;
}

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

std::string PdfPrinter::vectorDocument() const {
    std::string out;
    const double unit = 72.0 / kUnitsPerInch;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &out, pageWidth() * unit, pageHeight() * unit);
    const std::string title = cp1252ToUtf8(m_title);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kestrix");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, m_started.c_str());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, unit, unit);
    for (const auto& page : m_steps) {
        for (const Step& step : page) {
            switch (step.kind) {
            case Step::Text: {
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
                    const double advance = std::max<int32_t>(1, (f.pixelHeight * kAdvance + 999) / 1000);
                    const double under = step.y + ascent + std::max<int32_t>(1, f.pixelHeight / 10);
                    cairo_move_to(cr, step.x, under);
                    cairo_line_to(cr, step.x + advance * static_cast<double>(step.text.size()), under);
                    cairo_set_line_width(cr, std::max(1, f.pixelHeight / 15));
                    cairo_stroke(cr);
                }
                break;
            }
            case Step::Fill:
                inkOf(cr, step.colour);
                cairo_rectangle(cr, step.rect.left, step.rect.top, step.rect.width(), step.rect.height());
                cairo_fill(cr);
                break;
            case Step::ImageStep: {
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
            case Step::Picture:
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

std::string PdfPrinter::document() const {
    if (m_vector)
        return vectorDocument();
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const std::size_t pages = std::max<std::size_t>(m_pages.size(), 1);
    // Objects: 1 catalog, 2 page tree, 3-6 fonts, 7 information, then a page and its content each,
    // then the images.
    const std::size_t firstPage = 8;
    const std::size_t firstImage = firstPage + 2 * pages;
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages; ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages) + " >>");
    for (const char* face : kFaces)
        object(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + face +
               " /Encoding /WinAnsiEncoding >>");
    object("<< /Title " + pdfString(m_title) + " /Producer (Kestrix) >>");
    const std::string box = "[0 0 " + points(pageWidth()) + " " + points(pageHeight()) + "]";
    for (std::size_t i = 0; i < pages; ++i) {
        std::string images;
        for (std::size_t k = 0; k < m_images.size(); ++k)
            if (m_images[k].page == i)
                images += "/Im" + std::to_string(k + 1) + " " + std::to_string(firstImage + k) + " 0 R ";
        object("<< /Type /Page /Parent 2 0 R /MediaBox " + box +
               " /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R /F4 6 0 R >>" +
               (images.empty() ? std::string() : " /XObject << " + images + ">>") + " >> /Contents " +
               std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        const std::string content = i < m_pages.size() ? m_pages[i] : std::string();
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    for (const Image& image : m_images)
        object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
               std::to_string(image.height) +
               " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
               std::to_string(image.deflated.size()) + " >>\nstream\n" + image.deflated + "\nendstream");
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R /Info 7 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

bool PdfPrinter::endDoc() {
    if (!m_inDoc)
        return false;
    if (m_inPage)
        endPage();
    m_inDoc = false;
    return replaceFile(m_path, document()) == 0;
}

void PdfPrinter::abortDoc() {
    m_inDoc = false;
    m_inPage = false;
    m_pages.clear();
    m_texts.clear();
    m_images.clear();
    m_steps.clear();
    m_vector = false;
}

} // namespace host::gdi
