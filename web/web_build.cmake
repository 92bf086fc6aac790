# What the WebAssembly build of the core needs beyond the desktop's:
# C++ exceptions as WebAssembly's own (without them a fault such as k = 0
# aborts the module instead of showing the red line), and stand-ins for
# what Debian's emscripten 3.1.6 lacks (web/compat/). The core's
# arithmetic flags stay the desktop's: nothing here relaxes floating point.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# No floating-point to_chars in emscripten's C++ library (web/compat/std).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat/std)

# Real: once scene/real.h offers the software extended type, the web build
# asks for it; until then a stand-in header evaluates Real in WebAssembly's
# long double (web/compat/real/scene/real.h).
file(READ ${PROJECT_SOURCE_DIR}/scene/real.h real_h)
if(real_h MATCHES "FOKORAMA_SOFT_REAL")
  add_compile_definitions(FOKORAMA_SOFT_REAL)
else()
  include_directories(BEFORE ${CMAKE_CURRENT_LIST_DIR}/compat/real)
endif()
