# The user's typing rules at the real desk, with real keystrokes, and what the quit stores back.
kl_add_test(test_e2e_desk_rules SOURCES test_desk_rules.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_desk_rules Keyloom Quillet program_data record_files)
set_tests_properties(test_e2e_desk_rules PROPERTIES RESOURCE_LOCK wine_user_settings RUN_SERIAL TRUE)
