# The mutation fuzzer of the readers of outside files (tools/readers-fuzz.sh runs it under Wine).
# Not a ctest test: tools/test.sh runs it for a bounded time.
set(KL_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
set_source_files_properties(${KL_FUZZ_DIR}/readers_fuzz.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/skin_builtin.rc")
add_executable(readers_fuzz ${KL_FUZZ_DIR}/readers_fuzz.cpp ${KL_FUZZ_DIR}/readers_fuzz.rc)
target_link_libraries(readers_fuzz PRIVATE keyloom_dialogs quillet_win quillet_core)
target_include_directories(readers_fuzz PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/desk
  ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/skin ${CMAKE_SOURCE_DIR}/codetips ${CMAKE_SOURCE_DIR}/dialogs)
add_dependencies(readers_fuzz skin_looks)
set_target_properties(readers_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
