# kl_add_test(NAME SOURCES src... [LIBS lib...] [WINDOWS])
# One GoogleTest executable, run by ctest under Wine in the test folder.
# WINDOWS marks tests that create windows: they need the X display that tools/test.sh provides.
# Wine sees the Unix root as drive Z:.
function(kl_wine_path out unix_path)
  string(REPLACE "/" "\\\\" p "${unix_path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

function(kl_add_test name)
  cmake_parse_arguments(T "WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support gtest gtest_main)
  kl_wine_path(fixtures "${CMAKE_SOURCE_DIR}/tests/fixtures")
  kl_wine_path(progdir "${KL_PROGRAM_DIR}")
  kl_wine_path(bindir "${CMAKE_BINARY_DIR}")
  # Windows paths of the fixtures, the assembled program folder and the build folder.
  target_compile_definitions(${name} PRIVATE
    KL_FIXTURES_DIR="${fixtures}" KL_BUILD_DIR="${bindir}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_WINDOWS)
    set_tests_properties(${name} PROPERTIES LABELS windows)
  endif()
endfunction()
