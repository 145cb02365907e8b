# Turns the help pages (one HTML file per page) into byte arrays compiled into the
# platform library, which shows them in its help window.
#   cmake -DHELP_DIR=<folder> -DOUTPUT=<file.cpp> -P EmbedHelpPages.cmake
# The generated table lists each file by its name ("5000.html", "contents.html"),
# in name order.
file(GLOB files RELATIVE ${HELP_DIR} ${HELP_DIR}/*.html)
list(SORT files)
set(body "// Generated at build time from src/app/resources/help; do not edit.\n")
string(APPEND body "#include \"platform/help_files.h\"\n\nnamespace velmaroon {\nnamespace {\n")
set(table "")
set(index 0)
foreach(name ${files})
  file(READ ${HELP_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char file${index}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", file${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nconst HelpFile helpFiles[] = {\n${table}    {nullptr, nullptr, 0},\n};\n\n}  // namespace velmaroon\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
