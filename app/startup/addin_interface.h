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
 *   KSXSetSendMessage(send)            optional: called first, right after loading, with the
 *                                      program's function that sends a message to one of its
 *                                      windows and returns the window's answer
 *
 * The program's command ids 9000 to 9015 go to add-in items, numbered on across libraries in
 * load order; items numbered beyond 9015 do nothing when chosen.
 *
 * Worksheet data: an add-in reads the current worksheet through the program's worksheet access
 * functions. It gets their addresses by sending KSX_ADDIN_FILL_CALLBACK_TABLE to the main window
 * (the window KSXInitializeLibrary was given) with the address of a KSXCallbackTable as the last
 * argument; the main window fills the table's 23 entries, in the order below:
 *
 *   KSXCallbackTable table;
 *   send(window, KSX_ADDIN_FILL_CALLBACK_TABLE, 0, (intptr_t)&table);
 *   double first = table.GetNumericCell(1, 1);  (C1, row 1)
 *
 * A variable is named by its kind (KSX_KIND_CONSTANT, KSX_KIND_COLUMN, KSX_KIND_MATRIX) and
 * number from 1; rows and columns count from 1. A missing numeric cell holds KSX_MISSING_VALUE.
 * The functions belong to the program's main thread: call them from the entry points above.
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

#define KSX_ADDIN_FILL_CALLBACK_TABLE 0x2728
#define KSX_ADDIN_CALLBACK_COUNT 23
#define KSX_KIND_CONSTANT 2
#define KSX_KIND_COLUMN 3
#define KSX_KIND_MATRIX 4
#define KSX_MISSING_VALUE 1.23456E30

typedef intptr_t (*KSXSendMessageFunction)(uint32_t window, uint32_t message, uintptr_t wParam,
                                           intptr_t lParam);
typedef void (*KSXSetSendMessageFunction)(KSXSendMessageFunction send);

/* The worksheet access functions handed to add-ins, in their fixed order. */
typedef struct KSXCallbackTable {
    /* Copies the text of a text column's row (trailing blanks cut, at most size - 1 characters,
     * terminated) into buffer and returns its full length; the third argument is not used. */
    int32_t (*GetAlphaCell)(int32_t column, int32_t row, int32_t unused, char* buffer, int32_t size);
    double (*GetNumericCell)(int32_t column, int32_t row);
    /* The highest number of a variable of the kind in use. */
    int32_t (*GetRCLastInUse)(int32_t kind);
    /* How many variables of the kind are in use. */
    int32_t (*GetVarInUseCt)(int32_t kind);
    /* 1 and the text when the constant holds text that fits size; 0 otherwise. */
    int32_t (*GetAlphaConstant)(int32_t constant, int32_t size, char* buffer);
    int32_t (*GetConstant)(int32_t constant, double* value);
    int32_t (*GetRCCharCt)(int32_t kind, int32_t number);
    int32_t (*GetRCColCt)(int32_t kind, int32_t number);
    /* -1 while the count is unknown (not counted since the variable last changed). */
    int32_t (*GetRCMissingCt)(int32_t kind, int32_t number);
    int32_t (*GetRCRowCt)(int32_t kind, int32_t number);
    int32_t (*GetVarLabel)(int32_t kind, int32_t number, int32_t size, char* buffer, int32_t labelFlags,
                           int32_t formatFlags);
    int32_t (*GetLongVarLabel)(int32_t kind, int32_t number, int32_t size, char* buffer, int32_t labelFlags,
                               int32_t formatFlags);
    int32_t (*IsLabelUsed)(const char* name, int32_t* kind, int32_t* number);
    int32_t (*IsRCVarAlpha)(int32_t kind, int32_t number);
    int32_t (*GetAvailable)(int32_t kind, int32_t number);
    int32_t (*IsRCVarEmpty)(int32_t kind, int32_t number);
    int32_t (*IsRCVarInUse)(int32_t kind, int32_t number);
    int32_t (*IsVarNamed)(int32_t kind, int32_t number);
    int32_t (*IsWSEmpty)(int32_t flag);
    int (*CheckVarNameSyntax)(const char* name);
    /* 0 when the current worksheet may take a file being opened; else 1. */
    int32_t (*ShouldOpenNewWorksheet)(void);
    /* Opens a new worksheet and its data window; its id, 0 when none could be made. */
    uint64_t (*CreateDeditWindow)(void);
    void (*BringAWindowToTop)(void* window);
} KSXCallbackTable;

#ifdef __cplusplus
}
#endif

#endif
