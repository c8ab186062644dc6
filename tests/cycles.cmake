kvdlg1_test_group(unload_cycles_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/unload_cycles_test.cpp)
