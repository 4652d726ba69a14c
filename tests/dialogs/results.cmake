# The result and key-delay pages and the result sheet: their rules without windows, then the
# sheet run as the desk runs it, driven by real clicks, in the built-in look and the default skin.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/results_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/results.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_results
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_results.cpp ${CMAKE_CURRENT_LIST_DIR}/results_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_results PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res)
add_dependencies(test_results skin_looks)
kl_wine_path(kl_results_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_results PRIVATE KL_DEFAULT_SKIN_DIR="${kl_results_skin_dir}")
# A result stored on a full disk: it fills the small disk.
set_tests_properties(test_results PROPERTIES RESOURCE_LOCK small_disk FIXTURES_REQUIRED test_disks)
