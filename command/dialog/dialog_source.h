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
//                                a word may be named instead of numbered: text boxes min_items (7)
//                                max_items (8) input (9) numbers (10) reals (11) lower_kind (14)
//                                upper_kind (17) missing (18) lengths_differ (19) text_data (20)
//                                max_length (21) keep_blanks (22) duplicates (24) high_flags (25)
//                                string_mode (26) prefix (27) suffix (28) label (29); check boxes
//                                label (7) on (8) off (9), storing ones (subkind 1-3) label (7)
//                                prefix (8) stem (9); buttons box (7) label (8); radio buttons
//                                label (8) command (9); popups items (7) label (8); static text
//                                text (10); special elements text or element (7); tables label (8)
//                                a popup's subkind: bit 1 writes nothing at its default item,
//                                bit 2 makes it qualify the text box named as its controller
//                                (written only with that box's text, yet always enabled)
//   default <element> <n>|"<text>"
//   template <element>...        the generation order
//   relation <kind> <element>... ["<label>"]   (a rule of kind 7 ends with its label)
//   use <name> <first element> <first box>      the lines of a shared part, placed here
//   end
//
// A part shared by several dialogs (the frame and annotation boxes of the graphs) is written once,
// outside every dialog and before its first use:
//
//   part <name>
//   ...box, group, element, column, default and relation lines...
//   endpart
//
// In a part's lines "@N" stands for its element N (counted from 0 in the part) and "@bN" for its
// box N, outside quotes; "use" places them at the given first element and box, which must be the
// next element and box of the dialog, so that the dialog's own lines (its template, the buttons
// that open the part's boxes) name them by their numbers in the dialog.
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
