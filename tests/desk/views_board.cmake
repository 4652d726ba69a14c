# The typing board's layout arithmetic (no window).
kl_add_test(test_board_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_board_layout.cpp
  LIBS keyloom_desk)
