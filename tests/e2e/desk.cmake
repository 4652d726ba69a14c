# The typing desk of the real program: a remembered user typing with real keystrokes.
kl_add_test(test_e2e_desk SOURCES test_desk.cpp LIBS keyloom_app WINDOWS)
add_dependencies(test_e2e_desk Keyloom Quillet program_data record_files)

# Benchmarks of the desk, run by tools/desk-bench.sh (not part of the suite).
add_executable(bench_desk ${CMAKE_CURRENT_LIST_DIR}/bench_desk.cpp)
target_link_libraries(bench_desk PRIVATE keyloom_app test_support gtest gtest_main)
kl_wine_path(bench_bindir "${CMAKE_BINARY_DIR}")
target_compile_definitions(bench_desk PRIVATE KL_BUILD_DIR="${bench_bindir}")
add_dependencies(bench_desk Keyloom Quillet program_data record_files)
