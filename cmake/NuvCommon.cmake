# Flags shared by every target of the project.
add_library(nuv_common INTERFACE)
target_compile_features(nuv_common INTERFACE cxx_std_20)
target_compile_options(nuv_common INTERFACE
    -Wall -Wextra -Wno-unused-parameter -Wshadow -Woverloaded-virtual -Wold-style-cast -Wpedantic)
target_compile_definitions(nuv_common INTERFACE
    QT_NO_CONTEXTLESS_CONNECT
    QT_DISABLE_DEPRECATED_UP_TO=0x060400
    QT_NO_KEYWORDS)
if(NUV_WERROR)
    target_compile_options(nuv_common INTERFACE -Werror)
endif()
if(NUV_SANITIZE)
    target_compile_options(nuv_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(nuv_common INTERFACE -fsanitize=address,undefined)
endif()

# nuv_add_library(<name> SOURCES ... LIBS ...): a folder's library with the shared flags.
function(nuv_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC nuv_common ${ARG_LIBS})
    nuv_strict_strings(${name})
endfunction()

# nuv_strict_strings(<target>): no implicit const char * -> QString in the target's own sources. Its headers stay
# usable by the tests, whose literals are ASCII fixtures.
function(nuv_strict_strings target)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

# nuv_add_part(<folder>): a folder whose library nuv_<folder> the application links.
function(nuv_add_part folder)
    add_subdirectory(${folder})
    set_property(GLOBAL APPEND PROPERTY NUV_PART_LIBRARIES nuv_${folder})
endfunction()

# nuv_add_folder_library(<name> LIBS ...): the library of a folder, made of every source file in it.
function(nuv_add_folder_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    nuv_add_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
endfunction()
