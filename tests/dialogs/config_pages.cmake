# The configuration and skin colour pages in a sheet, driven by real clicks and keys.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/pages_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/accounts.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_config_pages
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_config_pages.cpp ${CMAKE_CURRENT_LIST_DIR}/pages_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_config_pages PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_config_pages skin_looks program_data)
kl_wine_path(kl_pages_progdir "${KL_PROGRAM_DIR}")
target_compile_definitions(test_config_pages PRIVATE KL_PROGRAM_FOLDER="${kl_pages_progdir}")
