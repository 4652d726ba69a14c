# The timed-test texts of the program folder.
kl_add_test(test_shipped_texts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_shipped_texts.cpp
  LIBS keyloom_desk)
add_dependencies(test_shipped_texts desk_data)
