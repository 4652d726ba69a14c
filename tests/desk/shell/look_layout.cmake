# The desk's look: in every mode of the built-in look and of the default skin, each image button
# and its caption has its own place on the 800 x 572 desk.
kl_add_test(test_desk_look
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desk_look.cpp ${KL_DESK_TESTS_DIR}/PanelTestHost.cpp
          ${KL_DESK_TESTS_DIR}/panels_test.rc
  LIBS keyloom_desk)
target_include_directories(test_desk_look PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(test_desk_look skin_looks)
kl_wine_path(kl_look_skin_dir "${KL_PROGRAM_DIR}/skin/${KL_SKIN_NAME}")
target_compile_definitions(test_desk_look PRIVATE KL_DEFAULT_SKIN_DIR="${kl_look_skin_dir}")
