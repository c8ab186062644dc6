set(PINPAD_DRIVER ${CMAKE_SOURCE_DIR}/tests/pinpad_driver.cpp ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp)
kvdlg1_test_group(pinpad_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pinpad_test.cpp ${PINPAD_DRIVER})
kvdlg1_test_group(pinpad_focus_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pinpad_focus_test.cpp ${PINPAD_DRIVER} SERIAL)

# The German texts, and a catalog whose status texts do not fit the echo line.
kvdlg1_test_catalog(pinpad_test_catalogs pinpad_odd.po pinpad-odd-locale)
kvdlg1_test_group(pinpad_german_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/pinpad_german_test.cpp ${PINPAD_DRIVER}
                  ENV LC_ALL=de_DE.UTF-8 LOCKS Locales)
add_dependencies(pinpad_german_tests pinpad_test_catalogs)
