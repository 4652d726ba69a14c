# The view and typing option pages in a sheet, driven by real clicks and keys, and their checks.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/options_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/options.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_option_pages
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_option_pages.cpp ${CMAKE_CURRENT_LIST_DIR}/options_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_option_pages PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_option_pages skin_looks program_data)
kl_wine_path(kl_options_progdir "${KL_PROGRAM_DIR}")
target_compile_definitions(test_option_pages PRIVATE KL_PROGRAM_FOLDER="${kl_options_progdir}")
# Real clicks and keys go to whatever window is in front: no other window test may run beside it.
set_tests_properties(test_option_pages PROPERTIES RUN_SERIAL TRUE)
