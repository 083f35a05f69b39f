# Tournament definition files are written by hand at times: fuzz reading one and playing the
# tournament it defines.
rizazive_fuzz_target(definition SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_definition.cpp
                     DEPENDS rizazive_engine SEEDS definition SECONDS 15)
