# Included from tests/CMakeLists.txt: builds the fuzz project (tests/fuzz) with clang++ when there is one, and
# registers a short fuzzing pass of each target: "fuzz.catalogue" over the promo catalogue text,
# "fuzz.script_settings" over the script parser and the settings loader. Without clang++ or libFuzzer the tests
# report themselves skipped.
find_program(PILLION_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
set(PILLION_FUZZ_BIN "${CMAKE_BINARY_DIR}/fuzz")
if(PILLION_CLANGXX)
    include(ExternalProject)
    ExternalProject_Add(pillion_fuzz
        SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/fuzz"
        BINARY_DIR "${PILLION_FUZZ_BIN}"
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${PILLION_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DPILLION_SOURCE=${CMAKE_SOURCE_DIR}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
endif()
set(PILLION_FUZZ_SECONDS 10 CACHE STRING "seconds of each fuzz.* test")
add_test(NAME fuzz.catalogue
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh" "${PILLION_FUZZ_BIN}/catalogue_fuzz"
            ${PILLION_FUZZ_SECONDS} "${PILLION_FUZZ_BIN}/corpus" "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus")
add_test(NAME fuzz.script_settings
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh" "${PILLION_FUZZ_BIN}/script_settings_fuzz"
            ${PILLION_FUZZ_SECONDS} "${PILLION_FUZZ_BIN}/corpus-script-settings"
            "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus-script-settings")
set_tests_properties(fuzz.catalogue fuzz.script_settings PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
