# kl_add_test(NAME SOURCES src... [LIBS lib...] [WINDOWS] [PRINTER])
# One GoogleTest executable, run by ctest under Wine in the test folder.
# WINDOWS marks tests that create windows or send real input. Each runs in a test slot of its own
# (tools/slots.sh): a private X display and Wine prefix, so its windows, focus, mouse, keys,
# registry, AppData and config.ini are its own and window tests run side by side. A RUN_SERIAL
# or a RESOURCE_LOCK wine_user_settings or real_input on such a test guarded only these and is
# dropped; a window test that shares anything else takes a RESOURCE_LOCK named after that.
# PRINTER runs the test with a PDF printer of the build folder's own as the default printer
# (tools/pdf-printer.sh); its PDF files land in KL_PRINT_OUT_DIR (Windows path) and
# KL_PRINT_OUT_UNIX.
# Wine sees the Unix root as drive Z:.
function(kl_wine_path out unix_path)
  string(REPLACE "/" "\\\\" p "${unix_path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

set(KL_SLOT_RUN ${CMAKE_CURRENT_LIST_DIR}/../tools/slot-run.sh)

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
    # A window test prints from its own slot.
    if(T_WINDOWS)
      set(runner ${KL_SLOT_RUN} ${CMAKE_BINARY_DIR})
    else()
      set(runner ${CMAKE_SOURCE_DIR}/tools/wine-run.sh)
    endif()
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tools/pdf-printer.sh ${queue} ${outdir}
             ${runner} $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_WINDOWS)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${KL_SLOT_RUN};${CMAKE_BINARY_DIR}")
    set_tests_properties(${name} PROPERTIES LABELS windows RESOURCE_GROUPS kl_slot:1)
    # Run once the test's folder has set all its properties (the name taken now).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kl_window_test_in_slot [[${name}]])")
  endif()
endfunction()

# Drops what only kept a window test apart from other window tests on a shared display and prefix.
function(kl_window_test_in_slot name)
  get_test_property(${name} RESOURCE_LOCK locks)
  if(locks)
    list(REMOVE_ITEM locks wine_user_settings real_input)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  set_tests_properties(${name} PROPERTIES RUN_SERIAL FALSE)
endfunction()
