/* The C interface of a Kestrix add-in library.
 *
 * An add-in is a shared library that the program loads at start-up when the settings name it:
 * section "AddIns" of the program's settings file, key "Folder" (an absolute folder; add-ins
 * are loaded from there only, never from the working folder or the library search path) and
 * key "Libraries" (file names in that folder, separated by ";"). The add-in gets a menu of its
 * own at the end of the main menu bar and receives the user's choices from it, and the session
 * command BACK hands it its arguments.
 *
 * The library exports these functions with C linkage (all text is Windows-1252, buffers are
 * zeroed before each call and their sizes include the terminating zero):
 *
 *   KSXGetMainMenu(title)              the title of the add-in's menu, at most 80 characters
 *   KSXGetMenuItemCount()              the number of top-level items (1 to 16; more are cut)
 *   KSXGetMenuItem(i, text, subitems)  item i (from 0): its text (at most 80 characters, "|"
 *                                      for a separator) and, for a pop-up, its sub-items
 *                                      separated by ";" (at most 2048 characters, "|" for a
 *                                      separator); empty sub-items make a command item
 *   KSXInitializeLibrary(window)       called once after the menu is in place
 *   KSXDispatchCommand(item, command, text)
 *                                      a command item was chosen: item counts the add-in's
 *                                      command items from 0 in menu order. Return 1 when
 *                                      handled, then either set *command to 1-1000 to open
 *                                      generated dialog 40000 + *command, to 1001 or more to
 *                                      run that menu command of the program, or leave it 0 and
 *                                      write session commands into text (at most 2048
 *                                      characters, lines separated by "\n"), which run as if
 *                                      typed
 *   KSXDispatchCommandLine(count, args) optional: the session command BACK was given with
 *                                      count arguments; argument i is the text of its first
 *                                      value at args + 81 * i. Return 1 when handled
 *
 * The program's command ids 9000 to 9015 go to add-in items, numbered on across libraries in
 * load order; items numbered beyond 9015 do nothing when chosen.
 */
#ifndef KSX_ADDIN_INTERFACE_H
#define KSX_ADDIN_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KSX_ADDIN_TITLE_SIZE 81
#define KSX_ADDIN_TEXT_SIZE 2049
#define KSX_ADDIN_ARGUMENT_SIZE 81
#define KSX_ADDIN_MAX_ITEMS 16
#define KSX_ADDIN_FIRST_COMMAND 9000
#define KSX_ADDIN_LAST_COMMAND 9015

typedef void (*KSXGetMainMenuFunction)(char* title);
typedef int (*KSXGetMenuItemCountFunction)(void);
typedef void (*KSXGetMenuItemFunction)(int item, char* text, char* subitems);
typedef void (*KSXInitializeLibraryFunction)(uint32_t mainWindow);
typedef int (*KSXDispatchCommandFunction)(int item, int32_t* command, char* text);
typedef int (*KSXDispatchCommandLineFunction)(int count, const char* arguments);

#ifdef __cplusplus
}
#endif

#endif
