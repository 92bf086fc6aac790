# Tests of the key watcher and the author window.
find_package(Qt6 REQUIRED COMPONENTS Test)
foko_test(test_key_watcher SOURCES test_key_watcher.cpp LIBS vardek)
foko_test(test_author_window SOURCES test_author_window.cpp LIBS foko_widget_test_main app_ui Qt6::Test)
