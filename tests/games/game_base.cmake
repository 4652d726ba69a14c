# The game window base: levels, scene size, object table, pause, tick guard and the posted game over.
kl_add_test(test_game_base
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_base.cpp
  LIBS keyloom_games WINDOWS)
