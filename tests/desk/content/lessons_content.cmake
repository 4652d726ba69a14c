# Lesson-set readers, the practice content model and the shipped lesson sets.
kl_add_test(test_lessons_content
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lesson_sets.cpp ${CMAKE_CURRENT_LIST_DIR}/test_typing_content.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_shipped_lessons.cpp
  LIBS keyloom_desk)
if(TARGET lesson_data)
  add_dependencies(test_lessons_content lesson_data)
endif()
