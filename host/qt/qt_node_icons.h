// The small images of the tree's nodes and the list's rows: eleven 16 by 16 pictures drawn here,
// known by the index the program gives (0 and 1 a folder and an open folder, 2 and 3 the same for
// the current worksheet, 4 and 5 a document, 6 and 7 a design, 8 a graph's section, 9 a section
// of text, 10 a built-in graph's section).
#pragma once
#include <QIcon>
#include <QPixmap>

namespace host::qt {

inline constexpr int kNodeImageCount = 11;

// The image at `index`; a null pixmap for an index outside the eleven.
QPixmap nodeImage(int index);
// An icon showing `image`, and `selectedImage` while its row is selected (-1: none).
QIcon nodeIcon(int image, int selectedImage);

} // namespace host::qt
