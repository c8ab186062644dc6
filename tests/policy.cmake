# The byte buffer, the PIN policy's checks and its texts: pure logic, linked in.
kvdlg1_test_group(policy_tests UNIT SOURCES
  ${CMAKE_SOURCE_DIR}/tests/bytebuffer_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/policy_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/policy_texts_test.cpp)

# The German tests read the library's catalog, and a catalog whose translations
# hold other conversions than the English texts.
set(MISMATCH_MO ${CMAKE_BINARY_DIR}/bin/testlocale/de/LC_MESSAGES/policy_mismatch.mo)
add_custom_command(OUTPUT ${MISMATCH_MO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/testlocale/de/LC_MESSAGES
  COMMAND ${MSGFMT} -o ${MISMATCH_MO} ${CMAKE_SOURCE_DIR}/tests/data/policy_mismatch.po
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/data/policy_mismatch.po COMMENT "Compiling the mismatching test catalog")
add_custom_target(policy_test_catalogs DEPENDS ${MISMATCH_MO})
add_dependencies(policy_tests catalogs policy_test_catalogs)
