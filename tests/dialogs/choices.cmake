# The choice dialogs' texts, paths and lesson files, without windows.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/strings_only.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_choice_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_choice_logic.cpp ${CMAKE_SOURCE_DIR}/tests/app/strings_only.rc
  LIBS keyloom_dialogs)
target_include_directories(test_choice_logic PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/res)
