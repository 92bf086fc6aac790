# Tests of util/.
foko_test(test_text_to_int SOURCES test_text_to_int.cpp LIBS vardek)
foko_test(test_cp1251 SOURCES test_cp1251.cpp LIBS vardek)
foko_test(test_line_list SOURCES test_line_list.cpp LIBS vardek)

# Saves a line list over and over until it is killed; the crash test of
# test_files runs it.
add_executable(save_loop_helper save_loop_helper.cpp)
target_link_libraries(save_loop_helper PRIVATE vardek)
foko_test(test_files SOURCES test_files.cpp LIBS vardek)
add_dependencies(test_files save_loop_helper)
target_compile_definitions(test_files PRIVATE
  SAVE_LOOP_HELPER="$<TARGET_FILE:save_loop_helper>")
