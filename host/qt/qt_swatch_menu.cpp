#include "host/qt/qt_swatch_menu.h"

#include "host/qt/qt_popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace host::qt {
namespace {

constexpr int kSwatchWidth = 22, kSwatchHeight = 16;

QColor qtSwatchMenuColourOf(uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

QIcon swatchIcon(uint32_t rgb) {
    QPixmap picture(kSwatchWidth, kSwatchHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(qtSwatchMenuColourOf(rgb));
    painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    return QIcon(picture);
}

bool isPicture(const front::MenuEntry& entry) {
    return !entry.picture.empty() && entry.pictureWidth > 0 && entry.pictureHeight > 0 &&
           entry.picture.size() == static_cast<size_t>(entry.pictureWidth) * entry.pictureHeight * 3;
}

// A picture entry's image (the bytes are copied: the entry does not outlive the menu's call).
QIcon pictureIcon(const front::MenuEntry& entry) {
    const QImage image(entry.picture.data(), entry.pictureWidth, entry.pictureHeight, entry.pictureWidth * 3,
                       QImage::Format_RGB888);
    return QIcon(QPixmap::fromImage(image.copy()));
}

} // namespace

bool hasSwatches(const std::vector<front::MenuEntry>& items) {
    for (const front::MenuEntry& entry : items)
        if (entry.swatch || isPicture(entry))
            return true;
    return false;
}

uint32_t showSwatchMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                        QWidget* parent, const std::function<void(QMenu&)>& shown) {
    QMenu menu(parent);
    uint32_t chosen = 0;
    auto* grid = new QWidget(&menu);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    int column = 0, row = 0;
    bool first = true;
    for (size_t i = 0; i < items.size(); ++i) {
        const front::MenuEntry& entry = items[i];
        // A separator between pictures is a rule across their column.
        if (entry.separator && !first && i + 1 < items.size() && isPicture(items[i + 1])) {
            auto* rule = new QFrame(grid);
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            layout->addWidget(rule, row++, column);
            continue;
        }
        const bool picture = isPicture(entry);
        if (!entry.swatch && !picture)
            continue;
        if (entry.newColumn && !first) {
            ++column;
            row = 0;
        }
        first = false;
        auto* button = new QToolButton(grid);
        button->setAutoRaise(true);
        if (picture) {
            // The entry's name tells what the picture shows to a pointer resting on it and to
            // assistive tools.
            const QString name = plainMenuText(entry.text);
            button->setObjectName(QString("picture%1").arg(entry.id));
            button->setIcon(pictureIcon(entry));
            button->setIconSize(QSize(entry.pictureWidth, entry.pictureHeight));
            button->setToolTip(name);
            button->setAccessibleName(name);
        } else {
            button->setObjectName(QString("swatch%1").arg(entry.id));
            button->setIcon(swatchIcon(entry.rgb));
            button->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
        }
        button->setEnabled(entryState(model, entry).enabled);
        const uint32_t id = entry.id;
        QObject::connect(button, &QToolButton::clicked, &menu, [&chosen, &menu, id] {
            chosen = id;
            menu.close();
        });
        layout->addWidget(button, row++, column);
    }
    auto* swatches = new QWidgetAction(&menu);
    swatches->setDefaultWidget(grid);
    menu.addAction(swatches);
    // The text entries ("Custom:") below the swatches.
    for (const front::MenuEntry& entry : items) {
        if (entry.swatch || isPicture(entry) || entry.separator || !entry.items.empty())
            continue;
        const front::CommandState state = entryState(model, entry);
        QAction* action = menu.addAction(QString::fromStdString(state.hasText ? state.text : entry.text));
        action->setData(entry.id);
        action->setEnabled(state.enabled);
    }
    if (shown)
        QTimer::singleShot(0, &menu, [&menu, &shown] { shown(menu); });
    QAction* picked = menu.exec(QCursor::pos());
    if (picked != nullptr && picked != swatches)
        chosen = picked->data().toUInt();
    return chosen;
}

} // namespace host::qt
