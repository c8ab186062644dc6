set(PIN_DRIVER ${CMAKE_SOURCE_DIR}/tests/pin_driver.cpp)
kvdlg1_test_group(pin_unit_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pin_unit_test.cpp UNIT)
kvdlg1_test_group(pin_entry_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pin_entry_test.cpp ${PIN_DRIVER})
kvdlg1_test_group(pin_field_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pin_field_test.cpp ${PIN_DRIVER})
kvdlg1_test_group(pin_escape_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pin_escape_test.cpp ${PIN_DRIVER})
kvdlg1_test_group(legal_pin_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/legal_pin_test.cpp ${PIN_DRIVER})
kvdlg1_test_group(pin_german_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pin_german_test.cpp ${PIN_DRIVER}
                  ENV LC_ALL=de_DE.UTF-8 LOCKS Locales)
