// An image of RGB pixels: what the graph renderer (host/gfx) draws into and what the picture
// files are written from. Coordinates are pixels, x to the right and y down.
#pragma once
#include <cstdint>
#include <vector>

namespace host::raster {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

class Raster {
public:
    Raster(int width, int height, Rgb background = kWhite);
    // Takes rows from the top, 3 bytes a pixel; a buffer of the wrong size gives a white image.
    Raster(int width, int height, std::vector<uint8_t> rgb);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour of a pixel; white outside the image.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour); // nothing outside the image
    void fillRect(int left, int top, int right, int bottom, Rgb colour);
    // Rows from the top, 3 bytes a pixel (red, green, blue).
    const std::vector<uint8_t>& data() const { return m_data; }

private:
    int m_width, m_height;
    std::vector<uint8_t> m_data;
};

} // namespace host::raster
