# The input-method bar: its code and candidate state through the shipped Quillet.dll without a
# window, then the bar in a frame stand-in under the X display, typed on for real.
kl_add_test(test_ime_bar SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ime_bar.cpp LIBS keyloom_desk)
add_dependencies(test_ime_bar Quillet quillet_table)
target_include_directories(test_ime_bar PRIVATE ${CMAKE_CURRENT_LIST_DIR})
