# Tests of settings/.
foko_test(test_styles_file SOURCES test_styles_file.cpp LIBS settings_core)
