#include "host/raster/raster.h"

#include <algorithm>

namespace host::raster {

Raster::Raster(int width, int height, Rgb background)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_data(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3) {
    for (size_t i = 0; i < m_data.size(); i += 3) {
        m_data[i] = background.r;
        m_data[i + 1] = background.g;
        m_data[i + 2] = background.b;
    }
}

Raster::Raster(int width, int height, std::vector<uint8_t> rgb) : Raster(width, height) {
    if (rgb.size() == m_data.size())
        m_data = std::move(rgb);
}

Rgb Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kWhite;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 3;
    return {m_data[i], m_data[i + 1], m_data[i + 2]};
}

void Raster::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 3;
    m_data[i] = colour.r;
    m_data[i + 1] = colour.g;
    m_data[i + 2] = colour.b;
}

void Raster::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, m_width); ++x)
            setPixel(x, y, colour);
}

} // namespace host::raster
