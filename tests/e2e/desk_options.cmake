# The option and configuration sheets, mute, tips and music at the real desk, with real clicks and
# keys: what each change does at once, and what user.dat holds after a restart.
kl_add_test(test_e2e_desk_options SOURCES test_desk_options.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_desk_options Keyloom Quillet program_data record_files help_file)
set_tests_properties(test_e2e_desk_options PROPERTIES RESOURCE_LOCK wine_user_settings RUN_SERIAL TRUE)
