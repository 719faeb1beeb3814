#include "host/qt/qt_node_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace host::qt {
namespace {

const QColor kOutline(90, 70, 20);
const QColor kFolder(240, 200, 80);
const QColor kFolderLight(255, 228, 140);
const QColor kPaper(255, 255, 255);
const QColor kInk(60, 60, 60);
const QColor kMark(200, 30, 30);
const QColor kBlue(50, 90, 190);

void folder(QPainter& p, bool open) {
    p.setPen(kOutline);
    p.setBrush(kFolder);
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    if (open) {
        QPainterPath flap;
        flap.moveTo(3, 7);
        flap.lineTo(15, 7);
        flap.lineTo(13, 14);
        flap.lineTo(1, 14);
        flap.closeSubpath();
        p.setBrush(kFolderLight);
        p.drawPath(flap);
    }
}

void page(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(3, 1, 10, 14);
}

void textLines(QPainter& p) {
    p.setPen(kInk);
    for (int y = 4; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
}

void bars(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(5, 9, 2, 4);
    p.drawRect(8, 5, 2, 8);
    p.drawRect(11, 7, 1, 6);
}

QImage draw(int index) {
    QImage pixmap(16, 16, QImage::Format_ARGB32_Premultiplied);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (index) {
    case 0:
    case 1:
        folder(p, index == 1);
        break;
    case 2:
    case 3:
        folder(p, index == 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kMark);
        p.drawEllipse(9, 8, 6, 6);
        break;
    case 4:
    case 5:
        page(p);
        if (index == 5) {
            p.setPen(kMark);
            p.drawLine(5, 4, 11, 4);
        }
        break;
    case 6:
    case 7:
        // A design: a square of runs at its corners.
        p.setPen(kBlue);
        p.setBrush(index == 7 ? kFolderLight : kPaper);
        p.drawRect(2, 2, 11, 11);
        p.setBrush(kBlue);
        for (int x : {1, 12})
            for (int y : {1, 12})
                p.drawRect(x, y, 2, 2);
        break;
    case 8:
    case 10:
        page(p);
        bars(p);
        if (index == 10) {
            p.setPen(kMark);
            p.drawLine(4, 3, 7, 3);
        }
        break;
    case 9:
        page(p);
        textLines(p);
        break;
    default:
        break;
    }
    p.end();
    return pixmap;
}

} // namespace

QPixmap nodeImage(int index) {
    // Kept as images: pixmaps belong to the window system and must not outlive the application.
    static std::array<QImage, kNodeImageCount> images;
    if (index < 0 || index >= kNodeImageCount)
        return QPixmap();
    QImage& image = images[static_cast<std::size_t>(index)];
    if (image.isNull())
        image = draw(index);
    return QPixmap::fromImage(image);
}

QIcon nodeIcon(int image, int selectedImage) {
    QIcon icon;
    const QPixmap normal = nodeImage(image);
    if (normal.isNull())
        return icon;
    icon.addPixmap(normal, QIcon::Normal);
    const QPixmap selected = nodeImage(selectedImage);
    icon.addPixmap(selected.isNull() ? normal : selected, QIcon::Selected);
    return icon;
}

} // namespace host::qt
