kvdlg1_test_group(frame_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/frame_test.cpp)
kvdlg1_test_group(catalog_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/catalog_test.cpp
                  LOCKS Locales ENV LC_ALL=de_DE.UTF-8)
kvdlg1_test_group(frame_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/frame_unit_test.cpp)
kvdlg1_test_group(desktop_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/desktop_test.cpp)
kvdlg1_test_group(desktop_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/desktop_unit_test.cpp
                  ${CMAKE_SOURCE_DIR}/tests/DesktopMove.cpp LOCKS AutomaticRetryTimeout)
kvdlg1_test_group(testapp_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/testapp_test.cpp)
kvdlg1_test_group(parent_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/parent_test.cpp)
