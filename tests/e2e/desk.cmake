# The typing desk of the real program: a remembered user typing with real keystrokes.
kl_add_test(test_e2e_desk SOURCES test_desk.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_desk Keyloom Quillet program_data record_files)
set_tests_properties(test_e2e_desk PROPERTIES RESOURCE_LOCK wine_user_settings)
