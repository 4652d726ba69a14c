# Window lifetime: self-deleting frames, refused creation, nested creation.
kl_add_test(test_window_lifetime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lifetime.cpp ${CMAKE_CURRENT_LIST_DIR}/lifetime_test.rc
  LIBS framework WINDOWS)
