# Tests of the construction part.
foko_test(test_info_panel SOURCES test_info_panel.cpp LIBS scene)
foko_test(test_segment SOURCES test_segment.cpp LIBS scene)
foko_test(test_point SOURCES test_point.cpp LIBS scene)
foko_test(test_lens_physics SOURCES test_lens_physics.cpp LIBS scene)
