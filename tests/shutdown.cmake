set(THREAD_END ${CMAKE_SOURCE_DIR}/tests/ThreadEnd.cpp)
set(LOADER_LOCK ${CMAKE_SOURCE_DIR}/tests/LoaderLock.cpp)
# The unload tests move the mouse, and run alone: another program's window that
# takes the activation from their dialog makes the system redraw its caption,
# and Wine takes the loader lock for that, which the unload holds.
kvdlg1_test_group(shutdown_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/shutdown_test.cpp ${THREAD_END} ${LOADER_LOCK}
                  ${CMAKE_SOURCE_DIR}/tests/pin_driver.cpp ${CMAKE_SOURCE_DIR}/tests/unblock_driver.cpp
                  ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp ${CMAKE_SOURCE_DIR}/tests/changepin_driver.cpp
                  LOCKS cursor SERIAL)
kvdlg1_test_group(shutdown_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/shutdown_unit_test.cpp ${THREAD_END})
kvdlg1_test_group(loader_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/loader_unit_test.cpp ${LOADER_LOCK})
