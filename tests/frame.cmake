kvdlg1_test_group(frame_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/frame_test.cpp LOCKS Locales)
