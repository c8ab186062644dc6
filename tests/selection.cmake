set(SELECTION_DRIVER ${CMAKE_SOURCE_DIR}/tests/SelectionDriver.cpp ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp)
# Double-clicks move the cursor onto the line.
kvdlg1_test_group(token_selection_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/token_selection_test.cpp
                  ${SELECTION_DRIVER} LOCKS cursor)
kvdlg1_test_group(digital_id_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/digital_id_test.cpp ${SELECTION_DRIVER}
                  LOCKS cursor)
# The countdown setting is shared with other programs' tests.
kvdlg1_test_group(digital_id_countdown_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/digital_id_countdown_test.cpp
                  ${SELECTION_DRIVER} LOCKS AutomaticDefaultSelectionTimeout)
# Escape on the real keyboard needs the focus.
kvdlg1_test_group(selection_keys_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/selection_keys_test.cpp
                  ${SELECTION_DRIVER} SERIAL)
# Screenshots are taken alone: any other test's window could cover the dialog.
kvdlg1_test_group(selection_german_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/selection_german_test.cpp
                  ${SELECTION_DRIVER} ENV LC_ALL=de_DE.UTF-8 LOCKS Locales AutomaticDefaultSelectionTimeout SERIAL)
kvdlg1_test_group(selection_screens_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/selection_screens_test.cpp
                  ${SELECTION_DRIVER} LOCKS AutomaticDefaultSelectionTimeout SERIAL)
