# Run at every build (cmake -P): writes OUT, the C++ file that defines the game's version and the commit it was
# built from, and touches it only when its text changes, so an unchanged commit rebuilds nothing.
# Inputs: SOURCE (the source tree), VERSION (the project version), OUT.
execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR commit STREQUAL "")
    set(commit "unknown")  # a source tree without git
else()
    execute_process(COMMAND git -C "${SOURCE}" status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
        string(APPEND commit "-modified")
    endif()
endif()
file(WRITE "${OUT}.new" "// Written by cmake/WriteVersion.cmake at build time.\n"
    "#include \"app/Version.h\"\n\n"
    "namespace app {\n"
    "const char* const kVersion = \"${VERSION}\";\n"
    "const char* const kCommit = \"${commit}\";\n"
    "}  // namespace app\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
