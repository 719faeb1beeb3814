// A printer that writes its print job as a PDF file. Pages are US Letter at 300 device units per
// inch with a printable area 0.25 inch inside the paper's edges. Every font prints in the
// standard fixed-pitch face of PDF readers (with its bold and oblique forms), so the widths the
// layout measures are the widths printed; text is Windows-1252, which is the encoding the file
// declares. Images (graph pictures) are stored compressed. A job that holds vector pictures (graphs
// drawn by the renderer) is written through cairo instead: the pictures stay vector drawings with
// their fonts embedded, and the text prints in the fixed-pitch face fontconfig gives for "Courier
// New" (the same widths), embedded too. The file is written whole when the job ends, replacing any
// old file in one step.
#pragma once
#include "host/gdi/picture_sink.h"
#include "host/gdi/surface.h"

#include <map>
#include <string>
#include <vector>

namespace host::gdi {

// One thing drawn on a page of a job written through cairo: a text (`text` in Windows-1252 at
// x, y, the top of the text, in `font` and `colour`), a filled rectangle, an image (`text` holds
// its width by height pixels, 3 bytes each, stretched onto `rect`) or a vector picture (`paint`
// draws it in width by height units onto `rect`).
struct PdfStep {
    enum Kind { Text, Fill, Picture, ImageStep } kind;
    Rect rect{};
    std::string text{};
    FontSpec font{};
    Colour colour = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::size_t image = 0;
    PicturePainter paint{};
};

// A job's pages as the cairo document gets them: page size in device units, device units per
// inch, the title (Windows-1252) and start time for the file's information, and the steps of each
// page.
struct PdfVectorJob {
    int32_t pageWidth = 0, pageHeight = 0, unitsPerInch = 0;
    std::string title, started;
    const std::vector<std::vector<PdfStep>>* pages = nullptr;
};

// The advance of every character of the printer's fixed-pitch text, in thousandths of the font's
// height.
inline constexpr int32_t kPdfTextAdvance = 600;

// The PDF file of a job holding vector pictures, written through cairo; "" when cairo fails (or
// the drawing module cannot be loaded).
std::string vectorPdfDocument(const PdfVectorJob& job);

class PdfPrinter : public PrintDevice, public PictureSink {
public:
    explicit PdfPrinter(std::string path);

    int32_t pixelsPerInchX() const override { return kUnitsPerInch; }
    int32_t pixelsPerInchY() const override { return kUnitsPerInch; }
    // The page is the system's default paper (paper_size.h).
    int32_t pageWidth() const override { return m_pageWidth; }
    int32_t pageHeight() const override { return m_pageHeight; }
    int32_t offsetX() const override { return kUnitsPerInch / 4; }
    int32_t offsetY() const override { return kUnitsPerInch / 4; }

    FontFamily findFontFamily(const std::string& face) const override;
    FontHandle createFont(const FontSpec& spec) override;
    void deleteFont(FontHandle font) override;
    bool textMetrics(FontHandle font, TextMetrics& out) const override;
    int32_t charWidth(FontHandle font, unsigned char ch) const override;
    void drawText(int32_t x, int32_t y, const std::string& text, FontHandle font, Colour ink,
                  Colour background) override;
    void fillRect(const Rect& r, Colour colour) override;
    // The image goes into the file compressed, as an image object of the page.
    void drawImage(const Rect& r, int32_t width, int32_t height, const std::string& rgb) override;
    bool drawPicture(const Rect& r, int32_t width, int32_t height, PicturePainter paint) override;

    std::string outputFile() const override { return m_path; }
    bool startDoc(const std::string& name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDoc() override;
    void abortDoc() override;

    int32_t pageCount() const { return static_cast<int32_t>(m_pages.size()); }
    // The text drawn on each page, one entry per piece, and the rectangles of the vector pictures
    // placed on it (tests read them back).
    const std::vector<std::vector<std::string>>& pageTexts() const { return m_texts; }
    std::vector<std::vector<Rect>> pagePictures() const;
    // The bytes of the file as it is (or would be) written.
    std::string document() const;

    static constexpr int32_t kUnitsPerInch = 300;

private:
    std::string m_path;
    int32_t m_pageWidth = 0, m_pageHeight = 0;
    std::string m_title;
    std::map<FontHandle, FontSpec> m_fonts;
    FontHandle m_nextFont = 1;
    bool m_inDoc = false;
    bool m_inPage = false;
    std::vector<std::string> m_pages; // content streams
    std::vector<std::vector<std::string>> m_texts;
    struct Image {
        std::size_t page;
        int32_t width, height;
        std::string deflated; // the pixels, zlib-compressed
    };
    std::vector<Image> m_images;
    // Everything drawn, in order, for the job written through cairo.
    using Step = PdfStep;
    std::vector<std::vector<Step>> m_steps;
    bool m_vector = false; // the job holds vector pictures
    std::string m_started; // when the job started, as the file's dates give it
    std::string vectorDocument() const;
};

} // namespace host::gdi
