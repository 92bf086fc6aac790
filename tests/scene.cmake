# Tests of scene/.
foko_test(test_primitives SOURCES test_primitives.cpp LIBS scene)
foko_test(test_pixel_walk SOURCES test_pixel_walk.cpp LIBS scene)
foko_test(test_lens SOURCES test_lens.cpp LIBS scene)
foko_test(test_input SOURCES test_input.cpp LIBS scene)
foko_test(test_redraw SOURCES test_redraw.cpp LIBS scene)
foko_test(test_qimage_canvas SOURCES test_qimage_canvas.cpp LIBS scene_qt)
