# The figures, grade and comment lines of a finished exercise, and the previous-result search.
kl_add_test(test_result_math
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_result_math.cpp
  LIBS keyloom_desk)
