# Exercises of the real program ending in the result sheet: typed with real keystrokes, the sheet
# read and answered with real clicks, the records read back from action.dat.
kl_add_test(test_e2e_results SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_results.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_results Keyloom Quillet program_data record_files)
