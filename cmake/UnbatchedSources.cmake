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

# Sources that fuzz targets search (KSX_FUZZED_SOURCES below) and that have always been compiled
# alone, never in a batch: several still define, with internal linkage, a name that a neighbour
# defines too (command/argument_scanner.cpp and command/fixed_field_reader.cpp both a state alias
# "R"; files/worksheet_file/portable_form.cpp helpers of the same names as its folder's others, and
# worksheet_storage.cpp then calls a neighbour's writer). Each stays alone, in both trees, until its
# names are kept apart and it compiles, and calls its own helpers, in a batch.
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

# The sources that the libFuzzer targets (fuzz/) search: in a tree that builds them (KSX_BUILD_FUZZ,
# the sanitizer tree) ksx_add_batched_sources compiles these once, in batches of their own apart from
# their neighbours (one by one when KSX_UNBATCHED_SOURCES holds them too), with libFuzzer's coverage
# instrumentation (-fsanitize=fuzzer-no-link), and the fuzz targets link the libraries that hold
# them rather than compiling them again. Only these carry
# the instrumentation, whose comparison callbacks would slow every test through the rest of the
# engine. In a tree without the fuzz targets they are compiled like any other source.
set(KSX_FUZZED_SOURCES
  # fuzz_codec_expand: the block codec and the archive storage it expands into.
  "^base/co(mpress|dec_compressor|dec_expander|dec_huffman)\\.cpp$"
  "^host/archive/archive_storage\\.cpp$"
  # fuzz_gfx_metafile: the graphics kit and its rasters (the text layout, host/drawing/gfx_text.cpp,
  # lives in the drawing module and is compiled into the target), and the reals' text it writes.
  "^host/gfx/[^/]*\\.cpp$"
  "^host/raster/[^/]*\\.cpp$"
  "^host/text/(cp1252|shortest_float)\\.cpp$"
  # fuzz_rich_text_rtf: the rich-text control's reader and writer.
  "^host/win/rich_text(_rtf|_clipboard)?\\.cpp$"
  "^host/clipboard/clipboard\\.cpp$"
  "^host/text/rtf_out\\.cpp$"
  # The six reader targets of fuzz/io and fuzz/spreadsheets: the conversion library.
  "^io/"
  # fuzz_reader: the statement reader and the scanners.
  "^command/(argument_scanner|argument_values|command_dictionary|command_help|fixed_field_reader)\\.cpp$"
  "^command/(statement_reader|subcommand_reader|token_scanner)\\.cpp$"
  # fuzz_macro: the macro compiler and its tokenizer.
  "^command/macro/macro_(blocks|compiler|do_list|statement_reader|tokenizer)\\.cpp$"
  # fuzz_dialog_records: the dialog-definition readers.
  "^command/dialog/dialog_(memory|record|source)\\.cpp$"
  # fuzz_worksheet_records and fuzz_worksheet_file: the worksheet file's forms and records.
  "^files/worksheet_file/(doe_records|flat_form|header_record|portable_form|sheet_records)\\.cpp$"
  "^files/worksheet_file/worksheet_storage\\.cpp$"
  "^worksheet/(column_record|record_io|variable_records|worksheet_record)\\.cpp$"
  # fuzz_dde_payload: the link manager that decodes and delivers the data texts.
  "^dde/dde_manager\\.cpp$"
  # fuzz_project_file: the project reader and its parts.
  "^files/workspace/workspace(_entry|_parts)?\\.cpp$"
  "^session/session_record\\.cpp$"
)
