# Turns a file into a C++ source that carries its bytes, so that the program
# needs nothing beside itself. Run as a script:
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DNAMESPACE=ns -DSYMBOL=name -P CfqEmbedFile.cmake
# The source defines <SYMBOL>_Bytes (unsigned char array), <SYMBOL>_Size and
# <SYMBOL>_Name (the file's name without folder) in namespace NAMESPACE.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
set(x "0x[0-9a-f][0-9a-f],")
string(REGEX REPLACE "(${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
set(text "// Generated from ${name} at build time; edit that file instead.\n")
string(APPEND text "#include <cstddef>\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND text "extern const unsigned char ${SYMBOL}_Bytes[];\nextern const std::size_t ${SYMBOL}_Size;\n")
string(APPEND text "extern const char ${SYMBOL}_Name[];\n\n")
string(APPEND text "const unsigned char ${SYMBOL}_Bytes[] = {\n${bytes}0x00};\n")
string(APPEND text "const std::size_t ${SYMBOL}_Size = ${size};\n")
string(APPEND text "const char ${SYMBOL}_Name[] = \"${name}\";\n\n}\n")
file(WRITE "${OUTPUT}" "${text}")
