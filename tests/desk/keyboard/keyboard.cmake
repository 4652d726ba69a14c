# Keyboard layouts, key geometry and the on-screen keyboard (it draws: needs the X display).
kl_add_test(test_keyboard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_key_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/test_keyboard_wnd.cpp
  LIBS keyloom_desk WINDOWS)
add_dependencies(test_keyboard desk_data)
