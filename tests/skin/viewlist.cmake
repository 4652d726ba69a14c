# The icon view list: its arithmetic, and the window driven with the real mouse and keys in both
# looks.
kl_add_test(test_view_list
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_view_list.cpp ${CMAKE_CURRENT_LIST_DIR}/views_looks.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_view_list PRIVATE ${CMAKE_BINARY_DIR}/res)
add_dependencies(test_view_list skin_looks)
kl_wine_path(kl_viewlist_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_view_list PRIVATE KL_DEFAULT_SKIN_DIR="${kl_viewlist_skin_dir}")
set_tests_properties(test_view_list PROPERTIES RUN_SERIAL TRUE)
