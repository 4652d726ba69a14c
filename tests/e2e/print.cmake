# Printing from the real program on a PDF printer of the test's own: the result sheet's diploma,
# the reports of the statistics sheet; the PDF files read back and turned into pictures.
kl_add_test(test_e2e_print SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_print.cpp LIBS keyloom_app WINDOWS PRINTER)
add_dependencies(test_e2e_print Keyloom Quillet program_data record_files)
