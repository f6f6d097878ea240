# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) makes almanest_<version>_amd64.deb
# from the install rules. The shared libraries the program and its sound output module (Qt Multimedia) link are
# found by dpkg-shlibdeps; the packages it needs at run time without linking them are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME almanest)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Almanest")
set(CPACK_PACKAGE_CONTACT "Almanest <almanest@users.noreply.almanest.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://almanest.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reminder book and calendar with Chinese lunar dates")
# The extended description in lines of at most 80 characters, as Debian wants them (CPack puts the summary
# above it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Almanest is a desktop reminder book and calendar with a Chinese user
interface. Reminders recur in solar and Chinese lunar units and fire through
pop-ups, sounds, mail and other actions; around them sit a month calendar
with lunar dates, solar terms and holidays, a diary, weather forecasts and
an encrypted store per user.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ALMANEST_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The CJK font the windows are drawn with, the General MIDI sound font the MIDI sounds are played with, Qt's
# Chinese texts of its own dialogs and the X11 platform plug-in the program runs on. libcurl, libmpg123 and
# libfluidsynth are opened when a transfer, an MP3 or a MIDI sound first needs them, so dpkg-shlibdeps does not
# see them: they are named here, at least in the versions the program was built with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk, timgm6mb-soundfont, qt6-translations-l10n, qt6-qpa-plugins"
  "libcurl4 (>= ${CURL_VERSION_STRING}), libmpg123-0 (>= ${MPG123_VERSION}), libfluidsynth3 (>= ${FLUIDSYNTH_VERSION})")
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Native Wayland where no X server runs, the animated pictures in WebP, and the desktop's browser and mail
# program for the help pages and links (xdg-open).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins, xdg-utils")
# Network messages and the conversion of old diary pages.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "smbclient, libreoffice-writer")

include(CPack)
