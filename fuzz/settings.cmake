rizazive_fuzz_target(xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_xml.cpp
                     DEPENDS rizazive_settings SEEDS settings/seeds SECONDS 15)
