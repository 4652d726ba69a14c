# The typing board's layout arithmetic and the pace of its page turn (no window).
kl_add_test(test_board_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_board_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/test_page_wipe.cpp
  LIBS keyloom_desk)
# The board and the view host in a test window: a shipped lesson set, real key strokes, pixels and
# screenshots (needs the X display).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views_test.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
kl_add_test(test_board_views
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_board_wnd.cpp ${CMAKE_CURRENT_LIST_DIR}/test_view_host.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views_test.rc
  LIBS keyloom_desk WINDOWS)
target_include_directories(test_board_views PRIVATE ${CMAKE_SOURCE_DIR}/res ${CMAKE_BINARY_DIR}/res)
add_dependencies(test_board_views skin_looks lesson_data)
# The board benchmark (tools/board-bench.sh runs it in the program folder); not a test.
add_executable(board_bench ${CMAKE_CURRENT_LIST_DIR}/board_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/views_test.rc)
target_link_libraries(board_bench PRIVATE keyloom_desk)
target_include_directories(board_bench PRIVATE ${CMAKE_SOURCE_DIR}/res ${CMAKE_BINARY_DIR}/res)
add_dependencies(board_bench skin_looks lesson_data)
