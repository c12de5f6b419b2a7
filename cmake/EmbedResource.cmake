# Turns a binary file into a C++ source that registers it as a named resource at start-up.
# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=TFORM2 -P EmbedResource.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include \"kt/forms/Resources.h\"

namespace {
const unsigned char kData[${size}] = {
    ${bytes}
};
const kt::TResourceRegistration kRegistration(\"${NAME}\", kData, sizeof kData);
} // namespace
")
