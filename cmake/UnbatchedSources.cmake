# The engine sources compiled on their own rather than in a batch of their folder
# (cmake/KsxHelpers.cmake, ksx_add_batched_sources): regular expressions matched against each
# source's path relative to the checkout.
set(KSX_UNBATCHED_SOURCES)

# Sources that still define, with internal linkage (an unnamed namespace or static), a name that an
# earlier source of their folder defines too: a helper, a constant, a type or a file-level state of
# the same name, which in one translation unit would be a redefinition or, worse, a call that finds
# the other source's helper (a batched logistic regression once printed its error as a plain line
# through a neighbour's helper of the same name). Each stays alone until the two share one routine
# or take distinct names; a source taken off this list must then compile, and its calls find its own
# helpers, in its batch. The engine's sources all keep their private names apart within their
# folder now (so that a source added to a folder can land in any batch of it); only the window
# front end's two below still clash.
list(APPEND KSX_UNBATCHED_SOURCES
  "^host/qt/qt_control_panes\\.cpp$"
  "^host/qt/qt_file_dialogs\\.cpp$"
)

# Sources of the engine's static libraries that fuzz targets compile again, instrumented, and link
# before the libraries (fuzz/*/CMakeLists.txt): each stays an object of its own in its library, so
# that the linker leaves the library's copy out rather than taking it in with a batch's other
# sources and finding everything it defines twice.
list(APPEND KSX_UNBATCHED_SOURCES
  "^command/argument_scanner\\.cpp$"
  "^command/argument_values\\.cpp$"
  "^command/command_dictionary\\.cpp$"
  "^command/command_help\\.cpp$"
  "^command/dialog/dialog_memory\\.cpp$"
  "^command/dialog/dialog_record\\.cpp$"
  "^command/dialog/dialog_source\\.cpp$"
  "^command/fixed_field_reader\\.cpp$"
  "^command/macro/macro_blocks\\.cpp$"
  "^command/macro/macro_compiler\\.cpp$"
  "^command/macro/macro_do_list\\.cpp$"
  "^command/macro/macro_statement_reader\\.cpp$"
  "^command/macro/macro_tokenizer\\.cpp$"
  "^command/statement_reader\\.cpp$"
  "^command/subcommand_reader\\.cpp$"
  "^command/token_scanner\\.cpp$"
  "^files/worksheet_file/doe_records\\.cpp$"
  "^files/worksheet_file/flat_form\\.cpp$"
  "^files/worksheet_file/header_record\\.cpp$"
  "^files/worksheet_file/portable_form\\.cpp$"
  "^files/worksheet_file/sheet_records\\.cpp$"
  "^files/worksheet_file/worksheet_storage\\.cpp$"
  "^files/workspace/workspace\\.cpp$"
  "^files/workspace/workspace_entry\\.cpp$"
  "^files/workspace/workspace_parts\\.cpp$"
  "^session/session_record\\.cpp$"
  "^worksheet/column_record\\.cpp$"
  "^worksheet/record_io\\.cpp$"
  "^worksheet/variable_records\\.cpp$"
  "^worksheet/worksheet_record\\.cpp$"
)
