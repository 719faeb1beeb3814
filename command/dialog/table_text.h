// The command text of the dialog tables: each table element of a command template writes its
// rows into slot 2, as arguments (graph variables such as C1*C2) or subcommands (a display item
// with its attributes). An attribute column is written only when it was changed.
#pragma once
#include "base/types.h"

// Writes the table of element `element`; 0 to go on, else the generator's failure result.
INT2 mTableCommandText(int element);
// True while a table's special elements are written: element values then come from the status
// block of the table being written.
bool mTableStatusRead();
