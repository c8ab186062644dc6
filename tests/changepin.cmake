# The PIN change family: change, transport PIN, unblock with the PUK, and the
# policed change with its traffic lights.
set(CHANGEPIN_DRIVER ${CMAKE_SOURCE_DIR}/tests/changepin_driver.cpp)
kvdlg1_test_group(changepin_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/changepin_test.cpp ${CHANGEPIN_DRIVER})
kvdlg1_test_group(changepin_policy_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/changepin_policy_test.cpp
                  ${CHANGEPIN_DRIVER})
# Tooltips shown by resting the mouse on a light: real input.
kvdlg1_test_group(changepin_hover_tests SERIAL SOURCES ${CMAKE_SOURCE_DIR}/tests/changepin_hover_test.cpp
                  ${CHANGEPIN_DRIVER})
# A GUI thread that really moves to the input desktop and back: the library's
# own code with a test launcher; real mouse input.
kvdlg1_test_group(changepin_desktop_unit_tests UNIT SERIAL SOURCES
                  ${CMAKE_SOURCE_DIR}/tests/changepin_desktop_unit_test.cpp ${CMAKE_SOURCE_DIR}/tests/DesktopMove.cpp)
# "LimitPinToAscii" and accented new PINs.
kvdlg1_test_group(changepin_ascii_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/changepin_ascii_test.cpp
                  ${CHANGEPIN_DRIVER})
# German; alone, for its screenshots.
kvdlg1_test_group(changepin_german_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/changepin_german_test.cpp
                  ${CHANGEPIN_DRIVER} ENV LC_ALL=de_DE.UTF-8 LOCKS Locales SERIAL)
# One screenshot of each mode, taken alone.
kvdlg1_test_group(changepin_shots_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/changepin_shots_test.cpp
                  ${CHANGEPIN_DRIVER} SERIAL)
