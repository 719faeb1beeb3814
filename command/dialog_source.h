// The readable source of the dialog definitions and its assembly into the binary definition and
// index files. A source holds dialogs one after another:
//
//   dialog <number>              starts a dialog; numbers rise; numbers left out have no dialog
//   flags <n>                    header flags (default 0)
//   chooser <box> / entry <box>  table-cell boxes (default 0)
//   box "<title>" <width> <height> <first> <last> [help <n>] [flags <n>]
//   group <element>...           a group of the box above (tab order)
//   element <kind> <subkind> <x> <y> <width> <height> <controller> [<word>=<n>|"<text>"]...
//                                kinds: check radio text list button popup static special menu table
//   default <element> <n>|"<text>"
//   template <element>...        the generation order
//   relation <kind> <element>... ["<label>"]   (a rule of kind 7 ends with its label)
//   end
//
// Elements are numbered in the order they appear. Texts go into the record's text pool; text words
// a kind reads and the source leaves out point at the empty text. In a quoted text "" is a quote,
// \n a line feed and \\ a backslash. "#" starts a comment line.
// Assembly refuses what the reader would refuse.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CmDialogFiles {
    std::string index;       // bytes of the index file
    std::string definitions; // bytes of the definition file
};

// Assembles a source; false with `error` ("line N: ...") when it is not sound.
bool mAssembleDialogSource(const std::string& source, CmDialogFiles& files, std::string& error);
// The record words of one dialog of a source (for tests and the benchmark); empty on error.
std::vector<uint16_t> mAssembleDialogRecord(const std::string& source, int number, std::string& error);
