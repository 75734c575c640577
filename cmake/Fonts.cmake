# The faces kit measures text in (and the browser front end draws it in):
# resources/fonts.json names each face's file on this machine (from Debian's
# font packages, installed by scripts/setup) and its package's licence. The
# configure copies the table, every face and every licence into
# ${MW_FONTS_DIR} (build/fonts), where kit reads them; a face or licence that
# is not on the machine stops the configure, naming the file and its package.
set(MW_FONTS_DIR "${CMAKE_BINARY_DIR}/fonts")
set(mw_fonts_table "${CMAKE_SOURCE_DIR}/resources/fonts.json")
file(READ "${mw_fonts_table}" mw_fonts_json)
configure_file("${mw_fonts_table}" "${MW_FONTS_DIR}/fonts.json" COPYONLY)

string(JSON mw_face_count LENGTH "${mw_fonts_json}" faces)
math(EXPR mw_face_last "${mw_face_count} - 1")
foreach(i RANGE ${mw_face_last})
  string(JSON mw_face_name MEMBER "${mw_fonts_json}" faces ${i})
  string(JSON mw_face_file GET "${mw_fonts_json}" faces "${mw_face_name}" file)
  string(JSON mw_face_source GET "${mw_fonts_json}" faces "${mw_face_name}" source)
  string(JSON mw_face_package GET "${mw_fonts_json}" faces "${mw_face_name}" package)
  if(NOT EXISTS "${mw_face_source}")
    message(FATAL_ERROR "resources/fonts.json: the face ${mw_face_name} (${mw_face_source}) is missing; "
                        "install the Debian package ${mw_face_package} (scripts/setup does)")
  endif()
  configure_file("${mw_face_source}" "${MW_FONTS_DIR}/${mw_face_file}" COPYONLY)
endforeach()

string(JSON mw_licence_count LENGTH "${mw_fonts_json}" licences)
math(EXPR mw_licence_last "${mw_licence_count} - 1")
foreach(i RANGE ${mw_licence_last})
  string(JSON mw_licence_file MEMBER "${mw_fonts_json}" licences ${i})
  string(JSON mw_licence_source GET "${mw_fonts_json}" licences "${mw_licence_file}")
  if(NOT EXISTS "${mw_licence_source}")
    message(FATAL_ERROR "resources/fonts.json: the licence ${mw_licence_file} (${mw_licence_source}) is missing")
  endif()
  configure_file("${mw_licence_source}" "${MW_FONTS_DIR}/${mw_licence_file}" COPYONLY)
endforeach()

pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
