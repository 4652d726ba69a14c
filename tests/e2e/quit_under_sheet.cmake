# The real program asked to quit (WM_CLOSE, the end of the session) while its result sheet is open.
kl_add_test(test_e2e_quit_under_sheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_quit_under_sheet.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_quit_under_sheet Keyloom Quillet program_data record_files)
# Real keys and clicks go to the window in front, and the end of the session reaches every
# program of the prefix: the test runs alone.
set_tests_properties(test_e2e_quit_under_sheet PROPERTIES RESOURCE_LOCK wine_user_settings RUN_SERIAL TRUE)
