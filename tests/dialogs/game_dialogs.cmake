# The game settings page in a sheet and the game chooser, driven by real clicks and keys, in the
# built-in look and the default skin; their values and lesson lists without windows.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/game_dialogs_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/game_dialogs.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_game_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/game_dialogs_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_game_dialogs PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_game_dialogs skin_looks program_data)
kl_wine_path(kl_game_dialogs_progdir "${KL_PROGRAM_DIR}")
target_compile_definitions(test_game_dialogs PRIVATE KL_PROGRAM_FOLDER="${kl_game_dialogs_progdir}")
