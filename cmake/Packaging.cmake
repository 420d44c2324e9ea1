# The Debian package, made by `cpack -G DEB` from what `cmake --install` installs
# (./scripts/package does both).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qinghe)
set(CPACK_PACKAGE_VENDOR "Qinghe Studio")
set(CPACK_PACKAGE_CONTACT "Qinghe Studio <service@qinghe.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split, merge and convert Chinese novels in GBK text files")
# Lines of the long description stay within 80 columns, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Qinghe Splitter (青禾分割器) is a desktop tool for readers of plain-text\n\
Chinese novels stored in GBK (code page 936): it splits a novel by size, by\n\
number of parts or by chapter, merges files in a chosen order, converts UTF-8\n\
and UTF-16 files to GBK, and replaces or adds text in many files at once.\n\
A cut never separates the two bytes of a double-byte character, and every\n\
rewrite replaces the original only when it is complete.\n\
The command-line companion qinghe-cli offers the same tools for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QINGHE_HOMEPAGE}")
# The shared libraries the binaries link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every text of the program is Chinese: without a Chinese font it shows empty boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
# Qt's own buttons and pickers in Chinese; a native window on Wayland; opening folders and
# links in the desktop's file manager and browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xdg-utils")

include(CPack)
