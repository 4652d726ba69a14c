# The report engine and the four reports without a window: markup, page arithmetic, statistics
# figures, templates (the shipped ones too) and placeholders.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/reports_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_reports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_reports.cpp ${CMAKE_CURRENT_LIST_DIR}/reports_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_reports PRIVATE ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR}/dialogs)
add_dependencies(test_reports program_data)
