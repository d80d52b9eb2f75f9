# libjpeg-turbo, which decodes JPEG in both builds: `varonel_jpeg`, linked by the platform.
# Natively it is Debian's libjpeg62-turbo. Varonel.exe links a static build of the same version
# with its SIMD code, which scripts/libjpeg-turbo-mingw makes from Debian's source package
# (scripts/build runs it), so that the exe needs no DLL for it and decodes as the native tests do.
if(WIN32)
    set(VARONEL_LIBJPEG_TURBO "${PROJECT_SOURCE_DIR}/build/deps/libjpeg-turbo-mingw" CACHE PATH
        "A static libjpeg-turbo for MinGW-w64: its include/ and lib/libjpeg.a")
    set(libjpeg "${VARONEL_LIBJPEG_TURBO}/lib/libjpeg.a")
    if(NOT EXISTS "${libjpeg}")
        message(FATAL_ERROR "No static libjpeg-turbo at ${VARONEL_LIBJPEG_TURBO}: run "
                            "scripts/build windows, which builds it, or set VARONEL_LIBJPEG_TURBO")
    endif()
    add_library(varonel_jpeg STATIC IMPORTED)
    set_target_properties(varonel_jpeg PROPERTIES
        IMPORTED_LOCATION "${libjpeg}"
        INTERFACE_INCLUDE_DIRECTORIES "${VARONEL_LIBJPEG_TURBO}/include")
else()
    find_package(JPEG REQUIRED)
    add_library(varonel_jpeg INTERFACE)
    target_link_libraries(varonel_jpeg INTERFACE JPEG::JPEG)
endif()
