# The faces of resources/fonts.json, copied into the build folder with their
# licences beside them, so the client measures with them and the front end
# serves them wherever the program runs from. MW_FONTS_DIR names the folder
# (each target that reads it defines it for its sources); the MW_FONTS
# environment variable overrides it at run time.
set(MW_FONTS_TABLE "${CMAKE_SOURCE_DIR}/resources/fonts.json")
set(MW_FONTS_DIR "${CMAKE_BINARY_DIR}/fonts")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MW_FONTS_TABLE}")
file(READ "${MW_FONTS_TABLE}" mw_fonts_json)
string(JSON mw_face_count LENGTH "${mw_fonts_json}" faces)
math(EXPR mw_face_last "${mw_face_count} - 1")
foreach(mw_face_index RANGE ${mw_face_last})
  string(JSON mw_face MEMBER "${mw_fonts_json}" faces ${mw_face_index})
  string(JSON mw_face_source GET "${mw_fonts_json}" faces "${mw_face}" source)
  string(JSON mw_face_file GET "${mw_fonts_json}" faces "${mw_face}" file)
  string(JSON mw_face_licence GET "${mw_fonts_json}" faces "${mw_face}" licence)
  foreach(mw_needed IN ITEMS "${mw_face_source}" "${mw_face_licence}")
    if(NOT EXISTS "${mw_needed}")
      message(FATAL_ERROR "The face ${mw_face} needs ${mw_needed}; scripts/setup installs it")
    endif()
  endforeach()
  configure_file("${mw_face_source}" "${MW_FONTS_DIR}/${mw_face_file}" COPYONLY)
  configure_file("${mw_face_licence}" "${MW_FONTS_DIR}/${mw_face_file}.copyright" COPYONLY)
endforeach()
