# The live view's request parser is plain C++: it is built here from its source alone.
rizazive_fuzz_target(http_request SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_http_request.cpp
                     ${CMAKE_SOURCE_DIR}/src/web/http_request.cpp SECONDS 15)
if(TARGET fuzz_http_request)
  target_include_directories(fuzz_http_request PRIVATE ${CMAKE_SOURCE_DIR}/src)
endif()
