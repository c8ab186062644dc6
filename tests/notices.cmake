set(NOTICE_DRIVER ${CMAKE_SOURCE_DIR}/tests/NoticeDriver.cpp)
kvdlg1_test_group(bio_notice_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/bio_notice_test.cpp ${NOTICE_DRIVER})
kvdlg1_test_group(keygen_notice_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/keygen_notice_test.cpp ${NOTICE_DRIVER})
kvdlg1_test_group(notices_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/notices_test.cpp ${NOTICE_DRIVER})
kvdlg1_test_group(enrolment_hint_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/enrolment_hint_test.cpp ${NOTICE_DRIVER})
kvdlg1_test_group(notice_unit_tests UNIT SOURCES ${CMAKE_SOURCE_DIR}/tests/notice_unit_test.cpp ${NOTICE_DRIVER}
                  ${CMAKE_SOURCE_DIR}/tests/DesktopMove.cpp)
# Its own copy of the library's icons: the program links the code, not the DLL.
target_sources(notice_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/data/library_icons.rc)
kvdlg1_test_group(german_notices_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/german_notices_test.cpp ${NOTICE_DRIVER}
                  LOCKS Locales ShowEnrolmentHint ENV LC_ALL=de_DE.UTF-8)
kvdlg1_test_group(enrolment_hint_keys_tests SOURCES ${CMAKE_SOURCE_DIR}/tests/enrolment_hint_keys_test.cpp
                  ${NOTICE_DRIVER} SERIAL)
