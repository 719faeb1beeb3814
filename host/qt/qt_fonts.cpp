#include "host/qt/qt_fonts.h"

#include <QStringList>

namespace host::qt {

void installFontSubstitutions() {
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Courier", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
}

QFont systemFont(const QString& face, int pointSize) {
    QFont font(face, pointSize);
    if (face.startsWith("Courier"))
        font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace host::qt
