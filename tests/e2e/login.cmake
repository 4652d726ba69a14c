# The login with real keystrokes and clicks: accounts made, found and remembered across restarts.
kl_add_test(test_e2e_login SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_login.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_login Keyloom Quillet program_data record_files)
