# THIRD-PARTY-NOTICES.txt beside Varonel.exe, made at every link from the linker's map of that
# link (scripts/notices): each archive the exe took code from names its component, so a library
# added to the link brings its notice along or fails the build, and none is listed by hand.
find_program(VARONEL_PYTHON NAMES python3 REQUIRED)
set(notices ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
add_custom_command(
    OUTPUT ${notices}
    COMMAND ${VARONEL_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/notices
            ${CMAKE_CURRENT_BINARY_DIR}/Varonel.map ${notices}
            --title "Varonel ${PROJECT_VERSION}: third-party notices"
            --own ${CMAKE_BINARY_DIR}
    DEPENDS Varonel ${PROJECT_SOURCE_DIR}/scripts/notices
    COMMENT "Third-party notices of Varonel.exe"
    VERBATIM)
add_custom_target(notices ALL DEPENDS ${notices})
