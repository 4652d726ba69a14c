# The icon bar: its geometry and frames, and the window driven with real mouse and keys.
kl_add_test(test_icon_bar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_icon_bar.cpp ${CMAKE_CURRENT_LIST_DIR}/views_looks.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_icon_bar PRIVATE ${CMAKE_BINARY_DIR}/res)
add_dependencies(test_icon_bar skin_looks)
kl_wine_path(kl_iconbar_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_icon_bar PRIVATE KL_DEFAULT_SKIN_DIR="${kl_iconbar_skin_dir}")
