# The column header and the animated popup menu: their geometry, and the windows driven with real
# mouse and keys in a host window.
kl_add_test(test_menu_header
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_menu_header.cpp ${CMAKE_CURRENT_LIST_DIR}/views_looks.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_menu_header PRIVATE ${CMAKE_BINARY_DIR}/res)
add_dependencies(test_menu_header skin_looks)
kl_wine_path(kl_menu_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_menu_header PRIVATE KL_DEFAULT_SKIN_DIR="${kl_menu_skin_dir}")
set_tests_properties(test_menu_header PROPERTIES RUN_SERIAL TRUE)
