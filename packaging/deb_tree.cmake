# Run by cpack before it builds the Debian package. The bundled fonts give way to the same files
# of Debian's fonts-quicksand and fonts-dejavu-core, which the package depends on, and the
# assets' notes join the package's documentation. Source builds and install trees keep both
# where they are.
set(share ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share)
set(fonts ${share}/bindlewick/fonts)
if(NOT IS_DIRECTORY ${fonts})
    message(FATAL_ERROR "no fonts in the package's tree at ${fonts}")
endif()
file(GLOB bundled RELATIVE ${fonts} ${fonts}/*.ttf)
foreach(font ${bundled})
    if(font MATCHES "^Quicksand-")
        set(debian fonts/truetype/quicksand/${font})
    elseif(font MATCHES "^DejaVu")
        set(debian fonts/truetype/dejavu/${font})
    else()
        message(FATAL_ERROR "no Debian package is known for the font ${font}")
    endif()
    # Relative, as Debian's policy asks of links within /usr.
    file(RELATIVE_PATH target ${fonts} ${share}/${debian})
    file(REMOVE ${fonts}/${font})
    file(CREATE_LINK ${target} ${fonts}/${font} SYMBOLIC)
endforeach()
# Their licences are the font packages' own copyright files now.
file(REMOVE ${fonts}/OFL.txt ${fonts}/DejaVu-LICENSE.txt)
foreach(note README.md LICENSES.md AUDIO.md)
    file(RENAME ${share}/bindlewick/${note} ${share}/doc/bindlewick/assets-${note})
endforeach()
