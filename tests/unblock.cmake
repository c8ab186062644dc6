set(UNBLOCK_DRIVER ${CMAKE_SOURCE_DIR}/tests/unblock_driver.cpp ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp)
kvdlg1_test_group(text_panel_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/text_panel_unit_test.cpp)
kvdlg1_test_group(cr_unblock_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/cr_unblock_test.cpp ${UNBLOCK_DRIVER})
kvdlg1_test_group(unblock_method_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/unblock_method_test.cpp
                  ${UNBLOCK_DRIVER})
kvdlg1_test_group(unblock_keys_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/unblock_keys_test.cpp ${UNBLOCK_DRIVER}
                  SERIAL)
kvdlg1_test_group(unblock_german_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/unblock_german_test.cpp ${UNBLOCK_DRIVER}
                  ENV LC_ALL=de_DE.UTF-8 LOCKS Locales)
