#include "host/gdi/pdf_printer.h"

#include "host/gdi/paper_size.h"
#include "host/gfx/drawing_table.h"

#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <zlib.h>

namespace host::gdi {

namespace {

// The four forms of the fixed-pitch face, by bold (1) and italic (2).
constexpr const char* kFaces[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
// Every character of the face is 600/1000 of the font size wide.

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

PdfPrinter::PdfPrinter(std::string path) : m_path(std::move(path)) {
    const PaperSize paper = systemPaperSize();
    m_pageWidth = static_cast<int32_t>(std::lround(paper.widthMm / 25.4 * kUnitsPerInch));
    m_pageHeight = static_cast<int32_t>(std::lround(paper.heightMm / 25.4 * kUnitsPerInch));
}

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
    return std::max<int32_t>(1, (it->second.pixelHeight * kPdfTextAdvance + 999) / 1000);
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

std::string PdfPrinter::vectorDocument() const {
    PdfVectorJob job;
    job.pageWidth = pageWidth();
    job.pageHeight = pageHeight();
    job.unitsPerInch = kUnitsPerInch;
    job.title = m_title;
    job.started = m_started;
    job.pages = &m_steps;
    return vectorPdfDocument(job);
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

// The vector document is drawn by the drawing module (host/gfx/drawing_table.h); without it, none.
std::string vectorPdfDocument(const PdfVectorJob& job) {
    const auto* module = gfx::detail::drawingModule();
    return module != nullptr ? module->vectorPdf(job) : std::string();
}

} // namespace host::gdi
