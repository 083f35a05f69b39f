# The graphics package reader; package_format.cpp is plain C++, built in without the drawing layer.
rizazive_fuzz_target(package SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_package.cpp
                     ${CMAKE_SOURCE_DIR}/src/render/package_format.cpp
                     DEPENDS rizazive_container SECONDS 15)
