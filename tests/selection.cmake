set(SELECTION_DRIVER ${CMAKE_SOURCE_DIR}/tests/SelectionDriver.cpp ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp)
# Double-clicks move the cursor onto the line.
kvdlg1_test_group(token_selection_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/token_selection_test.cpp
                  ${SELECTION_DRIVER} LOCKS cursor)
kvdlg1_test_group(digital_id_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/digital_id_test.cpp ${SELECTION_DRIVER}
                  LOCKS cursor)
