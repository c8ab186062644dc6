set(BOX_DRIVER ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp)
kvdlg1_test_group(boxes_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/boxes_test.cpp ${BOX_DRIVER} SERIAL)
kvdlg1_test_group(box_keys_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/box_keys_test.cpp ${BOX_DRIVER} SERIAL)
# The countdown setting, and the tree the catalog tests clear, are shared.
kvdlg1_test_group(retry_boxes_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/retry_boxes_test.cpp ${BOX_DRIVER}
                  LOCKS AutomaticRetryTimeout Locales)
kvdlg1_test_group(message_dialog_unit_tests UNIT
                  SOURCES ${CMAKE_SOURCE_DIR}/tests/message_dialog_unit_test.cpp ${BOX_DRIVER} SERIAL)

# A catalog with translated formats that do not fit the English ones.
kvdlg1_test_catalog(boxes_test_catalogs boxes_mismatch.po boxes-mismatch-locale)
kvdlg1_test_group(german_boxes_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/german_boxes_test.cpp ${BOX_DRIVER}
                  LOCKS Locales AutomaticRetryTimeout ENV LC_ALL=de_DE.UTF-8)
add_dependencies(german_boxes_tests boxes_test_catalogs)
