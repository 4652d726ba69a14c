# The choice dialogs' texts, paths and lesson files, without windows.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/strings_only.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_choice_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_choice_logic.cpp ${CMAKE_SOURCE_DIR}/tests/app/strings_only.rc
  LIBS keyloom_dialogs)
target_include_directories(test_choice_logic PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/res)

# The choice dialogs and the tutorial description run modally and driven by real clicks and keys,
# in the built-in look and the default skin.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/choices_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_SOURCE_DIR}/res/dialogs_base.rc;${CMAKE_SOURCE_DIR}/res/choices.rc;${CMAKE_SOURCE_DIR}/res/strings.rc")
kl_add_test(test_choice_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_choice_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/choices_test.rc
  LIBS keyloom_dialogs WINDOWS)
target_include_directories(test_choice_dialogs PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/app)
add_dependencies(test_choice_dialogs skin_looks program_data)
kl_wine_path(kl_choices_progdir "${KL_PROGRAM_DIR}")
kl_wine_path(kl_choices_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_choice_dialogs PRIVATE KL_PROGRAM_FOLDER="${kl_choices_progdir}"
  KL_DEFAULT_SKIN_DIR="${kl_choices_skin_dir}")
