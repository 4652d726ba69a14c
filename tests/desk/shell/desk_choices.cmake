# The real desk in this process with a choice service that answers as told: what Tutorial and
# Examine pass and start, the description of a lesson set at its start, the lesson files checked
# against the keyboard.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/desk_frame_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/keyloom.rc;${CMAKE_BINARY_DIR}/res/keyloom.ico;${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_desk_choices
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desk_choices.cpp ${CMAKE_CURRENT_LIST_DIR}/desk_frame_test.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_desk_choices PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_desk_choices keyloom_res_gen skin_looks game_media program_data desk_data lesson_data)
