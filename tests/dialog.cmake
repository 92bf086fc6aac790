# Tests of the settings dialog.
find_package(Qt6 REQUIRED COMPONENTS Test)
foko_test(test_settings_dialog SOURCES test_settings_dialog.cpp LIBS settings_ui Qt6::Test)
