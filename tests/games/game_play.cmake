# Each game played in a test host window with real keystrokes on a shipped lesson's text.
kl_add_test(test_game_play
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_play.cpp ${CMAKE_CURRENT_LIST_DIR}/games_test.rc
  LIBS keyloom_games WINDOWS)
target_include_directories(test_game_play PRIVATE ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/res)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/games_test.rc PROPERTIES
  OBJECT_DEPENDS "${KL_GAME_ART_FILES};${CMAKE_SOURCE_DIR}/res/strings.rc")
add_dependencies(test_game_play game_media)
if(TARGET lesson_data)
  add_dependencies(test_game_play lesson_data)
endif()
