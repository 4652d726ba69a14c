# kl_add_test(NAME SOURCES src... [LIBS lib...] [WINDOWS] [PRINTER])
# One GoogleTest executable, run by ctest under Wine in the test folder.
# WINDOWS marks tests that create windows: they need the X display that tools/test.sh provides.
# PRINTER runs the test with a PDF printer of the build folder's own as the default printer
# (tools/pdf-printer.sh); its PDF files land in KL_PRINT_OUT_DIR (Windows path) and
# KL_PRINT_OUT_UNIX.
# Wine sees the Unix root as drive Z:.
function(kl_wine_path out unix_path)
  string(REPLACE "/" "\\\\" p "${unix_path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

function(kl_add_test name)
  cmake_parse_arguments(T "WINDOWS;PRINTER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support gtest gtest_main)
  kl_wine_path(fixtures "${CMAKE_SOURCE_DIR}/tests/fixtures")
  kl_wine_path(progdir "${KL_PROGRAM_DIR}")
  kl_wine_path(bindir "${CMAKE_BINARY_DIR}")
  # Windows paths of the fixtures, the assembled program folder and the build folder.
  target_compile_definitions(${name} PRIVATE
    KL_FIXTURES_DIR="${fixtures}" KL_BUILD_DIR="${bindir}")
  if(T_PRINTER)
    string(MD5 build_hash "${CMAKE_BINARY_DIR}")
    string(SUBSTRING "${build_hash}" 0 10 build_hash)
    set(queue "Keyloom_${build_hash}_${name}")
    set(outdir "${CMAKE_BINARY_DIR}/print-out/${name}")
    kl_wine_path(outdir_win "${outdir}")
    target_compile_definitions(${name} PRIVATE KL_PRINT_OUT_DIR="${outdir_win}" KL_PRINT_OUT_UNIX="${outdir}"
                               KL_PRINT_QUEUE="${queue}")
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tools/pdf-printer.sh ${queue} ${outdir}
             ${CMAKE_SOURCE_DIR}/tools/wine-run.sh $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_WINDOWS)
    set_tests_properties(${name} PROPERTIES LABELS windows)
  endif()
endfunction()
