# Fails when a text of the program has no English: the sources are read into
# a copy of nb3150_en.ts as update_translations would, and every text that
# comes out unfinished is named. An English desktop would show it in Chinese.
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/nb3150_en.ts)
configure_file(${TS} ${copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete
                        -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=NB_TRANSLATE_NOOP
                        ${SRC} -ts ${copy}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}) on ${SRC}")
endif()
file(READ ${copy} text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\"" missing "${text}")
if(missing)
  set(sources "")
  foreach(entry ${missing})
    string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" source "${entry}")
    list(APPEND sources "${source}")
  endforeach()
  list(JOIN sources "\n  " listed)
  message(FATAL_ERROR "texts without English in translations/nb3150_en.ts "
                      "(cmake --build build --target update_translations, then translate):\n  ${listed}")
endif()
