# The skin colour page in a sheet over the real main frame and desk: a preset and the full-screen
# box chosen and OK pressed with real clicks and keys, the desk repainted in the new colours.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/colour_desk_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/keyloom.rc;${CMAKE_BINARY_DIR}/res/keyloom.ico;${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_colour_desk
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_colour_desk.cpp ${CMAKE_CURRENT_LIST_DIR}/colour_desk_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_colour_desk PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_colour_desk keyloom_res_gen skin_looks game_media program_data desk_data lesson_data)
kl_wine_path(kl_colour_progdir "${KL_PROGRAM_DIR}")
target_compile_definitions(test_colour_desk PRIVATE KL_PROGRAM_FOLDER="${kl_colour_progdir}")
