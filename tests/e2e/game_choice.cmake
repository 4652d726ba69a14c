# The game chooser and the game settings sheet at the real desk, with real clicks and keys.
kl_add_test(test_e2e_game_choice SOURCES test_game_choice.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_game_choice Keyloom Quillet program_data record_files)
