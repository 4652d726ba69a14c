# The statistics sheet and the review chooser of the real program: exercises typed with real
# keystrokes, the sheet read and worked with real clicks, the figures checked against action.dat.
kl_add_test(test_e2e_statistics SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_statistics.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_statistics Keyloom Quillet program_data record_files)
