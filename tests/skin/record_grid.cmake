# The record grid: cell texts, layout and key arithmetic, and the grid in a dialog driven with
# real mouse, wheel and keys, with its two skinned scroll bars.
kl_add_test(test_record_grid
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_record_grid.cpp ${CMAKE_CURRENT_LIST_DIR}/views_looks.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_record_grid PRIVATE ${CMAKE_BINARY_DIR}/res)
add_dependencies(test_record_grid skin_looks)
kl_wine_path(kl_grid_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_record_grid PRIVATE KL_DEFAULT_SKIN_DIR="${kl_grid_skin_dir}")
set_tests_properties(test_record_grid PROPERTIES RUN_SERIAL TRUE)
