# The paged text viewer and the desk's information panel (they draw: need the X display).
kl_add_test(test_views_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_text_windows.cpp
          ${CMAKE_SOURCE_DIR}/tests/skin/views_looks.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_views_text PRIVATE ${CMAKE_BINARY_DIR}/res)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/skin/views_looks.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
add_dependencies(test_views_text skin_looks)
kl_wine_path(kl_views_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_views_text PRIVATE KL_DEFAULT_SKIN_DIR="${kl_views_skin_dir}")
