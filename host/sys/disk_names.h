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
// in that place; such a name is handed to the system as the bytes it came in with (the typed
// name, the system's own name: see rememberOriginalName), never as a file found by its '?'. A
// '?' that stands for nothing remembered is a '?' of the name.
std::string diskPath(std::string_view path);

// A name the system gives (UTF-8, or the bytes of another encoding, taken as Windows-1252) in the
// program's text; each character outside Windows-1252 becomes '?' (and is counted in
// `replaced` when given). A name that so lost characters, or holds a '?', is remembered with its
// bytes (rememberOriginalName): the path, the current folder, a file dialog's answer, a folder of
// the environment given back to diskPath reaches the same file.
std::string programPath(std::string_view diskName, int* replaced = nullptr);

// The same for an entry of a folder listing, which is shown but not remembered: a listing of
// several names of one '?' form does not choose among them.
std::string listedName(std::string_view diskName);

// The program's text of a name given with its bytes: `program` (Windows-1252, '?' for each
// character it has not) came from `original` (UTF-8). diskPath gives the original's characters
// for the '?' of the program's text of it, also where it begins a part of a longer path
// ("/home/u/" before it, an extension after it). Each '?' of a path is given by the name most
// lately remembered that holds it there; a name that says otherwise for a '?' a later one gave
// is an old one and gives nothing (the current folder before a change of folder). Each folder
// before a '/' of the name, and the name without its extension, are remembered with it, and give
// a '?' only where no name itself does. Nothing is remembered for a name without a '?'.
void rememberOriginalName(std::string_view program, std::string_view original);

// A line of the user's text (`original`, UTF-8) and its program text (`program`, one byte for
// each character): each quoted text and each word outside quotes that holds a '?' is remembered
// as a name with its bytes, so that a file name typed in a command reaches the file typed.
void rememberTypedNames(std::string_view original, std::string_view program);

// Text typed into a window's command line a key at a time (`original`, UTF-8, and `program`, its
// program text): each '?' it gave (a character Windows-1252 has not, or a '?' typed) is noted
// with the character typed, in the order typed.
void noteTypedQuestionMarks(std::string_view original, std::string_view program);

// The command line those keys were typed into, as it is taken: when it holds as many '?' as were
// noted, its names are remembered with the characters typed (rememberTypedNames). The notes
// start again; a line edited so that its '?' are not the ones noted remembers nothing.
void rememberTypedLine(std::string_view program);

// Forgets every remembered name (the engine's reset).
void forgetOriginalNames();

// Whether the path, handed to the system, holds one of `characters` (a '?' that stands for a
// character of a remembered name does not count).
bool diskPathHasAnyOf(std::string_view path, std::string_view characters);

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
