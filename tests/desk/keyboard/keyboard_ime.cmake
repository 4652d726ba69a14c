# The desk's input-method keyboard and the finger hint: layouts, key references and caps without
# windows, then the keyboard and the hands over a desk stand-in under the X display.
set_source_files_properties(${KL_DESK_TESTS_DIR}/panels_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_ime_keyboard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ime_keyboard.cpp ${CMAKE_CURRENT_LIST_DIR}/test_finger_hint.cpp
          ${KL_DESK_TESTS_DIR}/PanelTestHost.cpp ${KL_DESK_TESTS_DIR}/panels_test.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_ime_keyboard PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(test_ime_keyboard skin_looks desk_data lesson_data)
kl_wine_path(kl_ime_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_ime_keyboard PRIVATE KL_DEFAULT_SKIN_DIR="${kl_ime_skin_dir}")
