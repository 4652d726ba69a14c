# Chinese typed through the input-method bar at the real desk, with real keystrokes.
kl_add_test(test_e2e_desk_imebar SOURCES test_desk_imebar.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_desk_imebar Keyloom Quillet program_data record_files)
