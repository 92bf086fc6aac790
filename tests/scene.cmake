# Tests of scene/.
foko_test(test_primitives SOURCES test_primitives.cpp LIBS scene)
