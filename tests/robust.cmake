# Bad input of every kind a user can produce, and the inputs the fuzzers
# (fuzz/) found faults with.
find_package(Qt6 REQUIRED COMPONENTS Test)
foko_test(test_bad_input SOURCES test_bad_input.cpp LIBS foko_widget_test_main app_ui Qt6::Test)
