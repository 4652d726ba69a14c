# The quit's write of user.dat in a child process killed a few hundred times at random moments.
add_executable(user_save_helper ${CMAKE_CURRENT_LIST_DIR}/user_save_helper.cpp)
target_link_libraries(user_save_helper PRIVATE keyloom_services)
target_include_directories(user_save_helper PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(user_save_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
kl_add_test(test_user_save_kills
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_user_save_kills.cpp
  LIBS keyloom_services)
kl_wine_path(kl_user_save_helper "${CMAKE_CURRENT_BINARY_DIR}/user_save_helper.exe")
target_compile_definitions(test_user_save_kills PRIVATE KL_USER_SAVE_HELPER="${kl_user_save_helper}")
target_include_directories(test_user_save_kills PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(test_user_save_kills user_save_helper)
# On the memory disk, mounted for it.
set_tests_properties(test_user_save_kills PROPERTIES FIXTURES_REQUIRED test_disks)
