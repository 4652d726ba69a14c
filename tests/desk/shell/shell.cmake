# The desk shell's logic: character pairing and hot keys of the main frame, the desk's place,
# the image-button list, and the key-delay bookkeeping of an exercise.
kl_add_test(test_desk_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desk_shell.cpp LIBS keyloom_desk)
