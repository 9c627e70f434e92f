# One version for velk: the project's is what velk-bank --version says, the package's changelog names,
# and the sample bank's header (shown by the version dialog) carries.
#   cmake -DVERSION=... -DCHANGELOG=... -DBANK=... -DVELK_BANK=... -P test_version.cmake
file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
if(NOT first MATCHES "^velk \\(${VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog starts '${first}', the project is ${VERSION}")
endif()
file(STRINGS ${BANK} header LIMIT_COUNT 2 ENCODING UTF-8)
list(GET header 1 second)
if(NOT second MATCHES " Ver\\.${VERSION}$")
  message(FATAL_ERROR "the sample bank's version line is '${second}', the project is ${VERSION}")
endif()
execute_process(COMMAND ${VELK_BANK} --version OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT said STREQUAL "velk-bank ${VERSION}")
  message(FATAL_ERROR "velk-bank --version says '${said}' (status ${status}), the project is ${VERSION}")
endif()
message(STATUS "velk ${VERSION} everywhere")
