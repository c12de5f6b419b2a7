// Fuzz target for the binary form-stream reader: reads the input into a root with the test
// classes (every kind of published property), writes what was read and reads it again, checks
// the input and converts it to the text form and back. Messages must hold no control bytes.
#include "FuzzFinding.h"
#include "TestClasses.h"
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

namespace {
void CheckMessage(const kt::Exception& e) {
    for (char c : e.Message()) {
        if (uint8_t(c) < 0x20 || c == 0x7F)
            Finding("raw control byte in a message", kt::PrintableText(e.Message()));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    kt::test::Log().clear();
    std::string written;
    try {
        kt::test::TTestForm form(nullptr);
        kt::ReadComponentFromStream(input, &form);
        written = kt::WriteComponentToStream(&form);
    } catch (const kt::Exception& e) {
        CheckMessage(e);
    }
    // A property equal to its stream default is not written although a constructor may give
    // another value (TabStop), so only the second writing must be stable.
    if (!written.empty()) {
        try {
            std::string second, third;
            {
                kt::test::TTestForm copy(nullptr);
                kt::ReadComponentFromStream(written, &copy);
                second = kt::WriteComponentToStream(&copy);
            }
            kt::test::TTestForm copy(nullptr);
            kt::ReadComponentFromStream(second, &copy);
            third = kt::WriteComponentToStream(&copy);
            if (third != second)
                Finding("written stream changed on reading", "");
        } catch (const kt::Exception& e) {
            Finding("written stream does not read back", e.Message());
        }
    }
    // The check reads whatever converts; what it reads fails to convert only for want of a
    // text form.
    bool checked = false;
    try {
        kt::CheckFormStream(input);
        checked = true;
    } catch (const kt::Exception& e) {
        CheckMessage(e);
    }
    std::string text;
    try {
        text = kt::ObjectBinaryToText(input);
    } catch (const kt::EConvertError& e) {
        CheckMessage(e);
        return 0;
    } catch (const kt::Exception& e) {
        CheckMessage(e);
        if (checked)
            Finding("the check reads a stream that the conversion cannot read", e.Message());
        return 0;
    }
    if (!checked)
        Finding("the conversion reads a stream that the check cannot read", "");
    try {
        if (kt::ObjectBinaryToText(kt::ObjectTextToBinary(text)) != text)
            Finding("values changed in the text round trip", text);
    } catch (const kt::Exception& e) {
        Finding("text written from a stream does not parse", e.Message());
    }
    return 0;
}
