# The layers of the system, lowest first. A file may include headers of its own folder and of the
# folders before it, never of a folder after it; each folder's CMakeLists.txt names, through
# ksx_layer_uses() or ksx_engine_library() (cmake/KsxHelpers.cmake), the folders it really uses, and
# a file includes only from those. cmake/CheckLayers.cmake fails the build on an include that breaks
# either rule, on an include that climbs out of its folder with "../", and on a platform header
# outside host/.
set(KSX_LAYERS host base tablewidget graphdoc io services worksheet numeric columns session command graph doe dde files data stats app)
# The engine folders: one static library each (ksx_<folder>); app/ also builds the programs.
set(KSX_ENGINE_LAYERS services worksheet numeric columns session command graph doe dde files data stats app)
# The programs' main files, which no library holds: they stand above every room of their folder.
set(KSX_PROGRAM_SOURCES app/main.cpp app/graph_editor_main.cpp)
# The libraries below the engine build their own targets under these names.
set(KSX_LIBRARY_host ksx13host)
set(KSX_LIBRARY_base Ksx13Zul)
set(KSX_LIBRARY_tablewidget Ksx13Tab)
set(KSX_LIBRARY_graphdoc Ksx13Ged)
set(KSX_LIBRARY_io Ksx13IO)
# The test folders (tests/<folder>) whose programs link only their own layer's library and what it
# uses, without the rest of the engine: their includes are held to that layer's rules. Every other
# test folder, bench/, fuzz/ and tools/ stand above the whole engine (the graph document library's
# tests among them: the library binds functions that the program exports).
set(KSX_TESTS_ON_OWN_LAYER host base tablewidget)
# The folders checked as standing above every layer.
set(KSX_TOP_FOLDERS tests bench fuzz tools)
