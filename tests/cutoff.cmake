# The GUI thread held outside the library and terminated by the shut-down; the
# next service starts clean. They run alone: a held thread does not answer the
# messages the system sends to its windows, and every other program that takes
# the activation meanwhile waits for it.
set(GUI_THREAD_HOLD ${CMAKE_SOURCE_DIR}/tests/GuiThreadHold.cpp ${CMAKE_SOURCE_DIR}/tests/ThreadEnd.cpp
                    ${CMAKE_SOURCE_DIR}/tests/NoticeDriver.cpp)
kvdlg1_test_group(cutoff_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/cutoff_test.cpp ${GUI_THREAD_HOLD}
                  ${CMAKE_SOURCE_DIR}/tests/MessageBoxDriver.cpp ${CMAKE_SOURCE_DIR}/tests/pinpad_driver.cpp SERIAL)
kvdlg1_test_group(cutoff_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/cutoff_unit_test.cpp ${GUI_THREAD_HOLD}
                  ${CMAKE_SOURCE_DIR}/tests/DesktopMove.cpp SERIAL)
