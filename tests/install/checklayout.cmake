# Installs the build into a fresh prefix and checks that every file an installed NUV needs is in its place.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/nuv
    share/nuv/dummy-export-I.mdb
    share/nuv/dummy-export-S.mdb
    share/nuv/Data/vessa.mdb
    share/nuv/pictures/splash.jpg
    share/applications/org.example.nuv.desktop
    share/metainfo/org.example.nuv.metainfo.xml
    share/mime/packages/org.example.nuv.xml
    share/icons/hicolor/scalable/apps/org.example.nuv.svg)
foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/org.example.nuv.png)
endforeach()
if(EXISTS ${BUILD_DIR}/bin/NUV.HLP)
    list(APPEND expected share/nuv/NUV.HLP)
endif()
foreach(f ${expected})
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "missing from the installed layout: ${f}")
    endif()
endforeach()

# The executable's folder holds none of the program's files, so the installed program keeps the user's
# settings in the user's folders instead of beside it.
foreach(f NUV.INI dummy-export-I.mdb Data)
    if(EXISTS ${PREFIX}/bin/${f})
        message(FATAL_ERROR "bin/ of the installed layout holds ${f}")
    endif()
endforeach()

# "SQLite format 3"
file(READ ${PREFIX}/share/nuv/Data/vessa.mdb header LIMIT 15 HEX)
if(NOT header STREQUAL "53514c69746520666f726d61742033")
    message(FATAL_ERROR "the installed sample collection is not a collection file")
endif()
file(REMOVE_RECURSE ${PREFIX})
