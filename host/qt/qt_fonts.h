// Fonts the system names by their usual faces ("Courier New", "Arial", "Times New Roman"),
// mapped to installed metric-compatible faces (Liberation, else DejaVu).
#pragma once
#include <QFont>
#include <QString>

namespace host::qt {

// Registers the substitutions; called once when the front end starts.
void installFontSubstitutions();
// A font of the named face and point size, through the substitutions.
QFont systemFont(const QString& face, int pointSize);

} // namespace host::qt
