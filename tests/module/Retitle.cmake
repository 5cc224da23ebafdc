# cmake -DLAYOUT=<in.ui> -DOUTPUT=<out.ui> -DTITLE=<text> -P Retitle.cmake
# Writes a copy of a layout whose form has another window title.
file(READ ${LAYOUT} layout)
string(REGEX REPLACE "(<property name=\"windowTitle\">[ \r\n]*<string>)[^<]*" "\\1${TITLE}" retitled "${layout}")
if(retitled STREQUAL layout)
    message(FATAL_ERROR "${LAYOUT} has no window title")
endif()
file(WRITE ${OUTPUT} "${retitled}")
