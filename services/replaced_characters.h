// The note that text lost characters on its way into the program's own text (Windows-1252): a
// character outside it (typed, pasted, read from a file or a database) becomes '?', and the user
// is told once per command how many were replaced.
#pragma once

// Queues "* NOTE * n characters outside the Western European character set were replaced by ?"
// when characters were replaced since the last call; true when it did.
bool mQueueReplacedCharacterNote();
