# The five games played at the real desk, with real keystrokes.
kl_add_test(test_e2e_desk_games SOURCES test_desk_games.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_desk_games Keyloom Quillet program_data record_files)
