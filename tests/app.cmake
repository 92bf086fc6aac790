# Tests of app/.
find_package(Qt6 REQUIRED COMPONENTS Test)

foko_test(test_layout SOURCES test_layout.cpp LIBS app_layout)
foko_test(test_main_window SOURCES test_main_window.cpp LIBS foko_widget_test_main app_ui Qt6::Test)

# Starts the real program under its own Xvfb and checks a screenshot.
foko_test(test_e2e SOURCES test_e2e.cpp LIBS Qt6::Gui)
target_compile_definitions(test_e2e PRIVATE FOKORAMA_EXE="$<TARGET_FILE:fokorama>")
add_dependencies(test_e2e fokorama)

# The picture on the clipboard, in files and on the printer; moving the
# object by hand.
find_package(Qt6 REQUIRED COMPONENTS Svg PrintSupport)
foko_test(test_export SOURCES test_export.cpp LIBS foko_widget_test_main app_ui Qt6::Test Qt6::Svg Qt6::PrintSupport)
foko_test(test_drag SOURCES test_drag.cpp LIBS foko_widget_test_main app_ui Qt6::Test)

# Extreme inputs on the real window: faults, messages, huge pens.
foko_test(test_redraw_faults SOURCES test_redraw_faults.cpp LIBS foko_widget_test_main app_ui Qt6::Test)

# The scale from the wheel and from fitting; the controls' hints.
foko_test(test_scale_fit SOURCES test_scale_fit.cpp LIBS app_controls scene)
foko_test(test_hints SOURCES test_hints.cpp LIBS app_controls)
