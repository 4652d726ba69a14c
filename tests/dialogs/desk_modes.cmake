# The real desk in this process started in each mode from out-of-range sizes: what its view is
# handed and what is stored back.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/desk_results_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${KL_GAME_ART_FILES};${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/results.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_desk_modes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desk_modes.cpp ${CMAKE_CURRENT_LIST_DIR}/desk_results_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_desk_modes PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res)
add_dependencies(test_desk_modes skin_looks game_media program_data lesson_data desk_data)
