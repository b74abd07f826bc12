# Fails when a file includes a header of a folder its layer may not use: an
# inline constant or an inline function of another layer would pass the
# link-time layer checks. The folders and what each may include follow the
# libraries in CMakeLists.txt.
#   cmake -DSOURCE_DIR=... -P cmake/IncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)

# A folder's layer name: its path with "/" as "_".
set(folders rules addresses terminal platform engine/channel gate presence/module presence widgets
            desktop engine/host engine/process watch panels commandline app resources)
set(below_rules rules addresses)
set(below_addresses ${below_rules})
set(below_terminal ${below_rules} terminal)
set(below_platform ${below_rules} platform)
set(below_engine_channel ${below_platform} engine/channel)
set(below_gate ${below_rules} gate)
set(below_presence_module ${below_platform} gate presence presence/module)
set(below_presence ${below_platform} terminal presence)
set(below_widgets ${below_platform} widgets)
set(below_desktop ${below_platform} terminal desktop)
set(below_engine_host ${below_engine_channel} terminal widgets gate engine/host)
set(below_engine_process ${below_engine_channel} gate engine/process)
set(below_watch ${below_platform} watch)
set(below_panels ${below_platform} watch panels)
set(below_commandline ${below_platform} terminal presence desktop watch commandline)
set(below_app ${below_platform} terminal engine/channel engine/host presence desktop widgets watch
              panels commandline app resources)
set(below_resources ${below_app})

# The folder of a path: the longest folder of the list it lies in.
function(folder_of path result)
    set(found "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${found}" found_length)
        if(path MATCHES "^${folder}/[^/]+$" AND length GREATER found_length)
            set(found ${folder})
        endif()
    endforeach()
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(folder IN LISTS folders)
    string(REPLACE "/" "_" layer ${folder})
    file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
         ${SOURCE_DIR}/${folder}/*.in)
    foreach(path IN LISTS files)
        file(STRINGS ${SOURCE_DIR}/${path} includes REGEX "^#include \"[^\"]+/[^\"]+\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" included "${line}")
            folder_of(${included} included_folder)
            if(NOT included_folder IN_LIST below_${layer})
                string(APPEND problems "${path}: ${line} (${folder} may include ${below_${layer}})\n")
            endif()
        endforeach()
    endforeach()
endforeach()

# Every source folder is in the table: a new one is not left unchecked.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(path IN LISTS sources)
    if(path MATCHES "^(tests|bench|build|cmake)/" OR NOT path MATCHES "/")
        continue()
    endif()
    folder_of(${path} folder)
    if(folder STREQUAL "")
        string(APPEND problems "${path}: its folder has no layer in cmake/IncludeLayers.cmake\n")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "Includes across the layers:\n${problems}")
endif()
message(STATUS "Every include stays within what its layer may use")
