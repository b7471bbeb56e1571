lumivor_add_fuzzer(fuzz_sidecar LIBS lumivor_base SOURCES SidecarFuzzer.cpp)
