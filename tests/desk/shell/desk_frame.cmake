# The real main frame and desk in this process: quits under the desk's modal windows, the view's
# game at home, a skin change under the keyboard.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/desk_frame_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/keyloom.rc;${CMAKE_BINARY_DIR}/res/keyloom.ico;${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_desk_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desk_frame.cpp ${CMAKE_CURRENT_LIST_DIR}/desk_frame_test.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_desk_frame PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_desk_frame keyloom_res_gen skin_looks game_media program_data desk_data lesson_data)
# It saves the settings where the program does, and reads the keyboard's pixels off the screen:
# nothing else runs beside it.
set_tests_properties(test_desk_frame PROPERTIES RESOURCE_LOCK wine_user_settings RUN_SERIAL TRUE)
