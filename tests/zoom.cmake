# The presentation zoom and the picture on high-DPI screens.
foko_test(test_zoom SOURCES test_zoom.cpp LIBS foko_widget_test_main app_ui Qt6::Test)

# The window on a screen of device pixel ratio 2: one entry for the whole
# executable, run with its own environment.
add_executable(test_high_dpi test_high_dpi.cpp)
target_link_libraries(test_high_dpi PRIVATE foko_widget_test_main app_ui Qt6::Test GTest::gtest)
target_include_directories(test_high_dpi PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME HighDpiWindow COMMAND test_high_dpi)
set_tests_properties(HighDpiWindow PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;LC_ALL=C.UTF-8")
