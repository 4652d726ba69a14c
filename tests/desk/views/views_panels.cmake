# The clock and the speed meter: their arithmetic without windows, then the windows in a test
# host under the X display.
set_source_files_properties(${KL_DESK_TESTS_DIR}/panels_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_views_panels
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_clock.cpp ${CMAKE_CURRENT_LIST_DIR}/test_speed_meter.cpp ${KL_DESK_TESTS_DIR}/PanelTestHost.cpp
          ${KL_DESK_TESTS_DIR}/panels_test.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_views_panels PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(test_views_panels skin_looks)
kl_wine_path(kl_panels_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_views_panels PRIVATE KL_DEFAULT_SKIN_DIR="${kl_panels_skin_dir}")
