# What the WebAssembly build of the core needs beyond the desktop's:
# C++ exceptions as WebAssembly's own (without them a fault such as k = 0
# aborts the module instead of showing the red line), and Real as the
# software extended type (util/extended.h), since WebAssembly's long double
# is a 128-bit type. The core's arithmetic flags stay the desktop's: nothing
# here relaxes floating point.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
add_compile_definitions(FOKORAMA_SOFT_REAL)
