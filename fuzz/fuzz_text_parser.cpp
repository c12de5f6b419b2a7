// Fuzz target for the text-form parser: parses the input, writes the binary as text again
// (which must parse to the same bytes) and reads the binary into a root of test classes.
// Messages must hold no control bytes.
#include "FuzzFinding.h"
#include "TestClasses.h"
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string binary;
    try {
        binary = kt::ObjectTextToBinary(input);
    } catch (const kt::Exception& e) {
        for (char c : e.Message()) {
            if (uint8_t(c) < 0x20 || c == 0x7F)
                Finding("raw control byte in a message", kt::PrintableText(e.Message()));
        }
        return 0;
    }
    try {
        if (kt::ObjectTextToBinary(kt::ObjectBinaryToText(binary)) != binary)
            Finding("text round trip changed the binary", "");
    } catch (const kt::Exception& e) {
        Finding("parsed text does not convert back", e.Message());
    }
    kt::test::Log().clear();
    try {
        kt::test::TTestForm form(nullptr);
        kt::ReadComponentFromStream(binary, &form);
    } catch (const kt::Exception&) {
    }
    return 0;
}
