#include "host/qt/qt_palette_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace host::qt {
namespace {

constexpr int kSize = 24;

// The tool buttons (23028 select to 23035 polygon) and the attribute buttons (23013 to 23024).
constexpr uint32_t kFirstTool = 23028, kLastTool = 23035;
constexpr uint32_t kFirstAttribute = 23013, kLastAttribute = 23024;

// The section row and the place in it of each attribute button, in id order.
constexpr std::array<std::array<int, 2>, 12> kAttributePlace = {{
    {0, 0},
    {0, 1},
    {0, 2}, // text font, colour, size
    {1, 0},
    {1, 1},
    {1, 2},
    {1, 3}, // line type, colour, size, arrow
    {2, 0},
    {2, 1}, // fill type, colour
    {3, 0},
    {3, 1},
    {3, 2}, // marker type, colour, size
}};

void drawSwatches(QPainter& p) {
    const QColor colours[] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(230, 200, 0)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(13 + (i % 2) * 5, 13 + (i / 2) * 5, 5, 5);
    }
}

void drawTool(QPainter& p, uint32_t id) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    switch (id - kFirstTool) {
    case 0: { // select: an arrow pointer
        QPainterPath arrow;
        arrow.moveTo(7, 3);
        arrow.lineTo(7, 19);
        arrow.lineTo(11, 15);
        arrow.lineTo(14, 21);
        arrow.lineTo(16, 20);
        arrow.lineTo(13, 14);
        arrow.lineTo(18, 14);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case 1: { // text
        QFont font = p.font();
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, "A");
        break;
    }
    case 2:
        p.drawRect(4, 6, 16, 12);
        break;
    case 3:
        p.drawEllipse(3, 6, 18, 12);
        break;
    case 4:
        p.drawLine(4, 19, 20, 5);
        break;
    case 5: // a marker: a filled dot
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        break;
    case 6:
        p.drawPolyline(QPolygonF({{3, 18}, {8, 7}, {14, 16}, {21, 5}}));
        break;
    case 7:
        p.setBrush(QColor(200, 200, 200));
        p.drawPolygon(QPolygonF({{4, 19}, {6, 6}, {14, 4}, {20, 12}, {13, 20}}));
        break;
    default:
        break;
    }
}

void drawAttribute(QPainter& p, uint32_t id) {
    const int row = kAttributePlace[id - kFirstAttribute][0],
              place = kAttributePlace[id - kFirstAttribute][1];
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1.2));
    // What the section sets, on the left: a letter, a line, a filled square or a marker.
    const bool colour = place == 1;
    const QRect left = colour ? QRect(1, 1, 13, 13) : QRect(0, 0, kSize, kSize);
    switch (row) {
    case 0:
        if (place == 0) {
            font.setFamily("Serif");
            font.setItalic(true);
            p.setFont(font);
            p.drawText(left, Qt::AlignCenter, "Ff");
        } else if (place == 1) {
            p.drawText(left, Qt::AlignCenter, "A");
        } else {
            font.setPixelSize(9);
            p.setFont(font);
            p.drawText(QRect(1, 8, 10, 14), Qt::AlignCenter, "A");
            font.setPixelSize(16);
            p.setFont(font);
            p.drawText(QRect(9, 2, 14, 20), Qt::AlignCenter, "A");
        }
        break;
    case 1:
        if (place == 0) {
            p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
            p.drawLine(3, 12, 21, 12);
        } else if (place == 1) {
            p.drawLine(2, 11, 12, 3);
        } else if (place == 2) {
            for (int i = 0; i < 3; ++i) {
                p.setPen(QPen(Qt::black, 1 + 1.5 * i));
                p.drawLine(3, 5 + 6 * i, 21, 5 + 6 * i);
            }
        } else {
            p.drawLine(3, 12, 20, 12);
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygonF({{21, 12}, {15, 8}, {15, 16}}));
        }
        break;
    case 2:
        if (place == 0) {
            p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
            p.drawRect(4, 4, 16, 16);
        } else {
            p.setBrush(QColor(160, 160, 160));
            p.drawRect(2, 2, 10, 10);
        }
        break;
    default:
        p.setBrush(Qt::black);
        if (place == 0) {
            p.drawEllipse(QPointF(7, 8), 2.5, 2.5);
            p.setBrush(Qt::NoBrush);
            p.drawRect(13, 4, 6, 6);
            p.drawPolygon(QPolygonF({{7, 14}, {3, 21}, {11, 21}}));
            p.drawLine(14, 15, 20, 21);
            p.drawLine(20, 15, 14, 21);
        } else if (place == 1) {
            p.drawEllipse(QPointF(7, 7), 3, 3);
        } else {
            p.drawEllipse(QPointF(5, 17), 1.5, 1.5);
            p.drawEllipse(QPointF(15, 10), 5, 5);
        }
        break;
    }
    if (colour) {
        p.setPen(Qt::black);
        drawSwatches(p);
    }
}

} // namespace

QIcon paletteIcon(uint32_t id) {
    const bool tool = id >= kFirstTool && id <= kLastTool;
    const bool attribute = id >= kFirstAttribute && id <= kLastAttribute;
    if (!tool && !attribute)
        return {};
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (tool)
        drawTool(painter, id);
    else
        drawAttribute(painter, id);
    painter.end();
    return QIcon(picture);
}

int paletteColumn(uint32_t id) {
    if (id >= kFirstAttribute && id <= kLastAttribute)
        return kAttributePlace[id - kFirstAttribute][1];
    if (id >= kFirstTool && id <= kLastTool)
        return static_cast<int>(id - kFirstTool) % 2;
    return -1;
}

int paletteRow(uint32_t id) {
    if (id >= kFirstAttribute && id <= kLastAttribute)
        return kAttributePlace[id - kFirstAttribute][0];
    if (id >= kFirstTool && id <= kLastTool)
        return static_cast<int>(id - kFirstTool) / 2;
    return -1;
}

} // namespace host::qt
