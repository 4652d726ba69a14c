# Account, preset and configuration logic, and the slider's geometry, without windows but for a
# list box that holds preset names.
kl_add_test(test_accounts_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_accounts_logic.cpp
  LIBS keyloom_dialogs)
kl_wine_path(kl_accounts_progdir "${KL_PROGRAM_DIR}")
target_compile_definitions(test_accounts_logic PRIVATE KL_PROGRAM_FOLDER="${kl_accounts_progdir}")
target_include_directories(test_accounts_logic PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(test_accounts_logic program_data)
