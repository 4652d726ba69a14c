# The statistics pages: their figures from action.dat without windows, then the statistics sheet
# and the review chooser run as the desk runs them, driven by real clicks, in both looks.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/stats_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_BINARY_DIR}/res/grid_resize.cur;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/results.rc;${CMAKE_SOURCE_DIR}/res/stats.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_stats
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_stats.cpp ${CMAKE_CURRENT_LIST_DIR}/stats_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_stats PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
add_dependencies(test_stats skin_looks program_data grid_cursors)
kl_wine_path(kl_stats_progdir "${KL_PROGRAM_DIR}")
kl_wine_path(kl_stats_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_stats PRIVATE KL_PROGRAM_FOLDER="${kl_stats_progdir}" KL_DEFAULT_SKIN_DIR="${kl_stats_skin_dir}")
# The statistics sheet's benchmark (tools/stats-bench.sh runs it); not a test.
add_executable(bench_stats ${CMAKE_CURRENT_LIST_DIR}/bench_stats.cpp ${CMAKE_CURRENT_LIST_DIR}/stats_test.rc)
target_link_libraries(bench_stats PRIVATE keyloom_dialogs test_support psapi)
target_include_directories(bench_stats PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR})
target_compile_definitions(bench_stats PRIVATE KL_PROGRAM_FOLDER="${kl_stats_progdir}" KL_DEFAULT_SKIN_DIR="${kl_stats_skin_dir}")
add_dependencies(bench_stats skin_looks program_data grid_cursors)
