# The skinned controls: a dialog from a template with every kind, driven by real input.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/controls_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_skin_controls
  SOURCES test_controls.cpp controls_test.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_skin_controls PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(test_skin_controls skin_looks)
target_compile_definitions(test_skin_controls PRIVATE KL_DEFAULT_SKIN_DIR="${kl_skin_dir}")
