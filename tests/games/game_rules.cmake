# The five games' rules without windows: spawning, motion, hits and misses, levels, capped counts.
kl_add_test(test_game_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_alien_balloon_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/test_card_rescue_rat_rules.cpp
  LIBS keyloom_games)
