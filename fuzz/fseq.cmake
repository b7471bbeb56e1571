lumivor_add_fuzzer(fuzz_fseq LIBS lumivor_export SOURCES FseqFuzzer.cpp)
