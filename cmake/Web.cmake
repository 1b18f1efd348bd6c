# The web build (emscripten): only the game and its browser platform. zlib is compiled here
# from Debian's sources (scripts/web-deps.sh); nlohmann-json is header-only and comes from the
# host's include folder through a folder of its own, so no other host header leaks in.
set(TABBY_DESKTOP OFF CACHE BOOL "" FORCE)
set(TABBY_SERVER OFF CACHE BOOL "" FORCE)
set(TABBY_TESTS OFF CACHE BOOL "" FORCE)
set(TABBY_BENCH OFF CACHE BOOL "" FORCE)
set(TABBY_ZLIB_SOURCE "" CACHE PATH "zlib's source folder (scripts/web-deps.sh prints it)")
if(NOT EXISTS "${TABBY_ZLIB_SOURCE}/zlib.h")
  message(FATAL_ERROR "The web build needs TABBY_ZLIB_SOURCE: run scripts/web-deps.sh DIR and pass what it prints")
endif()

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(tabby_zlib STATIC
  ${TABBY_ZLIB_SOURCE}/adler32.c ${TABBY_ZLIB_SOURCE}/compress.c ${TABBY_ZLIB_SOURCE}/crc32.c
  ${TABBY_ZLIB_SOURCE}/deflate.c ${TABBY_ZLIB_SOURCE}/inffast.c ${TABBY_ZLIB_SOURCE}/inflate.c
  ${TABBY_ZLIB_SOURCE}/inftrees.c ${TABBY_ZLIB_SOURCE}/trees.c ${TABBY_ZLIB_SOURCE}/uncompr.c
  ${TABBY_ZLIB_SOURCE}/zutil.c)
target_include_directories(tabby_zlib SYSTEM PUBLIC ${TABBY_ZLIB_SOURCE})
target_compile_options(tabby_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS tabby_zlib)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/web-include/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# find_package() of these two is answered by the targets above.
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/zlib-config.cmake "")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake "")
