# The skinned scroll bar: its arithmetic, the off-screen DC, and the window driven with the real
# mouse in both looks.
kl_add_test(test_scroll_bar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_scroll_bar.cpp ${CMAKE_CURRENT_LIST_DIR}/views_looks.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_scroll_bar PRIVATE ${CMAKE_BINARY_DIR}/res)
add_dependencies(test_scroll_bar skin_looks)
kl_wine_path(kl_scrollbar_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_scroll_bar PRIVATE KL_DEFAULT_SKIN_DIR="${kl_scrollbar_skin_dir}")
set_tests_properties(test_scroll_bar PROPERTIES RUN_SERIAL TRUE)
