# Fails when a file includes a header of a layer above its own: an inline
# constant or an inline function of an upper layer would pass the link-time
# layer checks.
#   cmake -DSOURCE_DIR=... -P cmake/IncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_rules rules addresses)
set(allowed_addresses rules addresses)
set(allowed_platform rules addresses platform)
set(allowed_panels rules addresses platform panels)
set(allowed_app rules addresses platform panels app resources)
set(allowed_resources rules addresses platform panels app resources)

set(problems "")
foreach(layer rules addresses platform panels app resources)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp
         ${SOURCE_DIR}/${layer}/*.in)
    foreach(path IN LISTS files)
        file(STRINGS ${SOURCE_DIR}/${path} includes REGEX "^#include \"[^\"/]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"([^\"/]+)/.*$" "\\1" folder "${line}")
            if(NOT folder IN_LIST allowed_${layer})
                string(APPEND problems "${path}: ${line} (${layer} may include ${allowed_${layer}})\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "Headers of a layer above:\n${problems}")
endif()
message(STATUS "Every include stays within its layer or below")
