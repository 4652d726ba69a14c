# The input-method bar: its code and candidate state through the shipped Quillet.dll without a
# window, then the bar in a frame stand-in under the X display, typed on for real.
kl_add_test(test_ime_bar SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ime_bar.cpp LIBS keyloom_desk)
add_dependencies(test_ime_bar Quillet quillet_table)
target_include_directories(test_ime_bar PRIVATE ${CMAKE_CURRENT_LIST_DIR})

set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/imebar_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc;${CMAKE_BINARY_DIR}/res/imebar_arrow.cur;${CMAKE_BINARY_DIR}/res/imebar_hand.cur")
kl_add_test(test_ime_bar_wnd
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ime_bar_wnd.cpp ${KL_DESK_TESTS_DIR}/PanelTestHost.cpp
          ${CMAKE_CURRENT_LIST_DIR}/imebar_test.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_ime_bar_wnd PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(test_ime_bar_wnd Quillet quillet_table skin_looks keyloom_res_gen)
kl_wine_path(kl_imebar_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_ime_bar_wnd PRIVATE KL_DEFAULT_SKIN_DIR="${kl_imebar_skin_dir}")
