# The tab strip, the sheet and its pages, the message box and the sprite window, driven by real
# mouse clicks and keys in the built-in look and the default skin.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/dialogs_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_skin_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.rc
  LIBS keyloom_skin WINDOWS)
target_include_directories(test_skin_dialogs PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res)
add_dependencies(test_skin_dialogs skin_looks)
target_compile_definitions(test_skin_dialogs PRIVATE KL_DEFAULT_SKIN_DIR="${kl_skin_dir}")
