# The print preview over the real skin object, driven with real clicks and keys, printing on a PDF
# printer of its own; screenshots and pictures of the printed pages in build/screenshots.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/print_preview_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_BINARY_DIR}/res/report_hand.cur;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/print.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_print_preview
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_print_preview.cpp ${CMAKE_CURRENT_LIST_DIR}/print_preview_test.rc
  LIBS keyloom_dialogs WINDOWS PRINTER)
target_include_directories(test_print_preview PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR}/dialogs)
add_dependencies(test_print_preview skin_looks keyloom_res_gen program_data)
kl_wine_path(kl_preview_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_print_preview PRIVATE KL_DEFAULT_SKIN_DIR="${kl_preview_skin_dir}")
# Real clicks and keys go to whatever window is in front: no other window test may run beside it.
set_tests_properties(test_print_preview PROPERTIES RUN_SERIAL TRUE)
