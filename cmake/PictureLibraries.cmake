# The picture libraries both builds decode with, one target each, linked by the pictures layer:
# varonel_jpeg (libjpeg-turbo), varonel_png (libpng with zlib), varonel_gif (giflib),
# varonel_tiff (libtiff, which inflates a whole strip or tile with libdeflate), and varonel_zlib
# with varonel_isal (ISA-L), whose inflater stands in for zlib's (pictures/Inflate.cpp).
# Natively they are Debian's own packages. Varonel.exe links static builds of the same versions
# (libjpeg-turbo with its SIMD code), which scripts/mingw-deps makes from Debian's source
# packages (scripts/build runs it), so that the exe needs no DLL for them and decodes as the
# native tests do.
if(WIN32)
    set(VARONEL_MINGW_DEPS "${PROJECT_SOURCE_DIR}/build/deps" CACHE PATH
        "The static picture libraries for MinGW-w64: NAME-mingw/include and NAME-mingw/lib")
    # An imported archive of build/deps/NAME-mingw, with the targets it needs after it.
    function(varonel_static_library target name archive)
        set(prefix "${VARONEL_MINGW_DEPS}/${name}-mingw")
        if(NOT EXISTS "${prefix}/lib/${archive}")
            message(FATAL_ERROR "No static ${name} at ${prefix}: run scripts/build windows, "
                                "which builds it, or set VARONEL_MINGW_DEPS")
        endif()
        add_library(${target} STATIC IMPORTED)
        set_target_properties(${target} PROPERTIES
            IMPORTED_LOCATION "${prefix}/lib/${archive}"
            INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include"
            INTERFACE_LINK_LIBRARIES "${ARGN}")
    endfunction()
    varonel_static_library(varonel_zlib zlib libz.a)
    varonel_static_library(varonel_isal isal libisal.a)
    varonel_static_library(varonel_jpeg libjpeg-turbo libjpeg.a)
    varonel_static_library(varonel_png libpng libpng.a varonel_zlib)
    varonel_static_library(varonel_gif giflib libgif.a)
    varonel_static_library(varonel_deflate libdeflate libdeflate.a)
    varonel_static_library(varonel_tiff tiff libtiff.a varonel_jpeg varonel_deflate varonel_zlib)
else()
    find_package(JPEG REQUIRED)
    find_package(PNG REQUIRED)
    find_package(GIF REQUIRED)
    find_package(TIFF REQUIRED)
    find_package(ZLIB REQUIRED)
    find_path(ISAL_INCLUDE_DIR isa-l/igzip_lib.h)
    find_library(ISAL_LIBRARY isal)
    if(NOT ISAL_INCLUDE_DIR OR NOT ISAL_LIBRARY)
        message(FATAL_ERROR "No ISA-L (Debian's libisal-dev): run scripts/setup")
    endif()
    add_library(varonel_zlib INTERFACE)
    target_link_libraries(varonel_zlib INTERFACE ZLIB::ZLIB)
    add_library(varonel_isal INTERFACE)
    target_include_directories(varonel_isal INTERFACE ${ISAL_INCLUDE_DIR})
    target_link_libraries(varonel_isal INTERFACE ${ISAL_LIBRARY})
    add_library(varonel_jpeg INTERFACE)
    target_link_libraries(varonel_jpeg INTERFACE JPEG::JPEG)
    add_library(varonel_png INTERFACE)
    target_link_libraries(varonel_png INTERFACE PNG::PNG)
    add_library(varonel_gif INTERFACE)
    target_link_libraries(varonel_gif INTERFACE GIF::GIF)
    add_library(varonel_tiff INTERFACE)
    target_link_libraries(varonel_tiff INTERFACE TIFF::TIFF)
endif()
