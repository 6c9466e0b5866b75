cmake_policy(SET CMP0057 NEW)
# Fails when a portable source includes a Windows header. Run by the build
# (cmake -P) before the portable core compiles:
#   -DLIST_FILE=<file with one source path per line> -DSTAMP=<file to touch>
#   -DWINDOWS_INCLUDE=<MinGW-w64's include folder> -DHOST_INCLUDE=/usr/include
# A header is a Windows header when it is one of the names below, or when
# MinGW-w64 ships it and the host's C library does not (so <stdio.h> passes
# and <shlobj.h> does not).
set(always_windows
    windows.h windef.h winbase.h winnt.h winuser.h winreg.h wingdi.h winerror.h
    shellapi.h shlobj.h shlwapi.h objbase.h ole2.h oleauto.h comdef.h wbemidl.h
    winhttp.h wininet.h iphlpapi.h iptypes.h lm.h lmshare.h commctrl.h psapi.h
    powrprof.h winsock.h winsock2.h ws2tcpip.h io.h tchar.h)

file(STRINGS "${LIST_FILE}" sources)
set(found "")
foreach(src IN LISTS sources)
  file(STRINGS "${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    string(TOLOWER "${header}" lower)
    set(windows FALSE)
    if(lower IN_LIST always_windows)
      set(windows TRUE)
    elseif(WINDOWS_INCLUDE AND EXISTS "${WINDOWS_INCLUDE}/${lower}" AND NOT EXISTS "${HOST_INCLUDE}/${lower}")
      set(windows TRUE)
    endif()
    if(windows)
      string(APPEND found "  ${src}: #include <${header}>\n")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Portable sources include Windows headers; move that code into a *_win.cpp file:\n${found}")
endif()
file(TOUCH "${STAMP}")
