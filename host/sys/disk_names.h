// File names between the program and the system. The program's text is Windows-1252; the names
// other programs give files on this system are UTF-8. Every path the host layer hands to the
// system goes through diskPath, and every name the system gives (a folder listing, the current
// folder, the command line, a file dialog's answer) comes back through programPath, so that a
// name round-trips with other programs: "Größe.KSW" is the same file for all of them.
#pragma once
#include <string>
#include <string_view>

namespace host {

// The name on disk of a path in the program's text: its UTF-8 form, unless only another form
// exists. A file named before names were converted (the path's own bytes) is found when no file
// has the UTF-8 name. A name with a character outside Windows-1252 reaches the program with '?'
// in that place (programPath); a '?' of a path that names nothing on disk stands for one such
// character, and the one file of the folder whose name matches so is the file meant. When no file
// or several match, the path is taken as it is written (a file not found, or a new file).
std::string diskPath(std::string_view path);

// A name the system gives (UTF-8, or the bytes of another encoding, taken as Windows-1252) in the
// program's text; each character outside Windows-1252 becomes '?' (and is counted in
// `replaced` when given).
std::string programPath(std::string_view diskName, int* replaced = nullptr);

// The path made absolute against the current folder (both in the program's text); "" when the
// current folder cannot be told.
std::string absolutePath(const std::string& path);

// Names on this system are case-sensitive; names the program makes carry upper-case extensions
// ("x.KSW") and other programs write lower-case ones ("x.ksw"). For a file that is not there
// under `path` (in the program's text): the path of the file that is there with the extension in
// the other case, else of the one file of the folder whose name differs only in the case of its
// letters (the first in name order when several do); "" when there is none.
std::string existingInOtherCase(const std::string& path);

// Whether the name the system gives can be told in the program's text without loss.
bool isProgramName(std::string_view diskName);

} // namespace host
