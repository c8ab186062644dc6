# Writes a C++ source that holds a file's bytes as an array, with the byte count
# as a separate signed 32-bit integer beside it:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DARRAY=<name> -DHEADER=<header.h> -P EmbedFile.cmake
# The count is named <name>Size; the header declares both.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} by cmake/EmbedFile.cmake; do not edit.
#include \"${HEADER}\"

const unsigned char ${ARRAY}[] = {
    ${bytes}
};
const int32_t ${ARRAY}Size = ${size};
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
