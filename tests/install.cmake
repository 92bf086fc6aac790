# The installed tree and the Debian package: file lists, validators, and the
# installed program's window with its icon.
add_test(NAME test_install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_install.sh ${PROJECT_BINARY_DIR} ${FOKORAMA_APP_ID}
          ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
set_tests_properties(test_install PROPERTIES TIMEOUT 300)
