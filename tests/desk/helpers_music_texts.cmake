# Background music player and test-text reader.
kl_add_test(test_music_texts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_music_player.cpp ${CMAKE_CURRENT_LIST_DIR}/content/test_test_text.cpp
  LIBS keyloom_desk)
add_dependencies(test_music_texts desk_data)
