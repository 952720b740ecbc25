# The English texts, compiled from the .ts files into the window library.
# `update_translations` refreshes nb3150_en.ts from the sources for the
# translator; the build itself never rewrites a .ts. The tools cannot read a
# skin, so the skins' texts are kept by hand in nb3150_skin_en.ts.
set(NB_TS_DIR ${PROJECT_SOURCE_DIR}/translations)
file(GLOB_RECURSE nb_translated_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
qt_add_lupdate(nb_gui
    TS_FILES ${NB_TS_DIR}/nb3150_en.ts
    SOURCES ${nb_translated_sources}
    OPTIONS -locations none -no-obsolete
            -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=NB_TRANSLATE_NOOP
)
qt_add_lrelease(nb_gui
    TS_FILES ${NB_TS_DIR}/nb3150_en.ts ${NB_TS_DIR}/nb3150_skin_en.ts
    QM_FILES_OUTPUT_VARIABLE nb_qm_files
    OPTIONS -silent
)
qt_add_resources(nb_gui nb_gui_translations
    PREFIX /nb/i18n
    BASE ${CMAKE_CURRENT_BINARY_DIR}
    FILES ${nb_qm_files}
)
