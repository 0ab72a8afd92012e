# What `cmake --install` and cpack put on a desktop: the program, its desktop
# entry, the item files' MIME type, icons, AppStream metadata, man page and
# licence.
include(GNUInstallDirs)

set(PW_DATA_OUT ${CMAKE_BINARY_DIR}/data)

# The MIME type of item files: "*.pro", and the bytes of the chooser's item
# test (an item number of 1 to 531 at 0x02 and 100 times it as the text id at
# 0x06), the only first bytes every file the editor opens shares. Bytes 0x00
# and 0x01 and the item type at 0x23 are not examined by the editor, so a file
# it opens may hold anything there, and short files have no 0x23 at all.
set(pw_magic "")
foreach(number RANGE 1 531)
  math(EXPR text_id "${number} * 100")
  string(APPEND pw_magic
    "      <match type=\"big16\" offset=\"2\" value=\"${number}\">"
    "<match type=\"big32\" offset=\"4\" value=\"${text_id}\" mask=\"0x0000ffff\"/></match>\n")
endforeach()
file(WRITE ${PW_DATA_OUT}/${PW_APP_ID}.xml
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">
  <mime-type type=\"application/x-protowright-item\">
    <comment>Item prototype</comment>
    <generic-icon name=\"application-x-executable\"/>
    <glob pattern=\"*.pro\" weight=\"60\"/>
    <magic priority=\"60\">
${pw_magic}    </magic>
  </mime-type>
</mime-info>
")

configure_file(data/${PW_APP_ID}.metainfo.xml ${PW_DATA_OUT}/${PW_APP_ID}.metainfo.xml @ONLY)
configure_file(data/protowright.1 ${PW_DATA_OUT}/protowright.1 @ONLY)

# The PNG icons are the emblem the program draws, at each size.
set(PW_ICON_SIZES 16 32 48 64 128 256)
add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE pw_widgets pw_warnings)
set(pw_icon_files "")
foreach(size ${PW_ICON_SIZES})
  list(APPEND pw_icon_files ${PW_DATA_OUT}/icons/${size}x${size}/apps/${PW_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${pw_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_icons> ${PW_DATA_OUT}/icons
          ${PW_ICON_SIZES}
  DEPENDS make_icons
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${pw_icon_files})

install(TARGETS protowright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${PW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PW_DATA_OUT}/${PW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PW_DATA_OUT}/${PW_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/protowright.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PW_APP_ID}.svg)
install(DIRECTORY ${PW_DATA_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PW_DATA_OUT}/protowright.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/protowright)

# A Debian package. The Qt platform plugin, the fonts and zlib are loaded at
# run time, so no scan of the binary finds them: they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME protowright)
set(CPACK_PACKAGE_CONTACT "Protowright developers <protowright@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor of item prototype files and their names and descriptions")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-wqy-microhei, zlib1g")
set(CPACK_STRIP_FILES ON)
include(CPack)
