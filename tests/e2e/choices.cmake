# The choice dialogs of the real program, opened from the desk and answered with real clicks.
kl_add_test(test_e2e_choices SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_choices.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_choices Keyloom Quillet program_data record_files)
