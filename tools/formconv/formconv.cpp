// formconv: converts a form file between the text form and the binary stream, in the
// direction that its first bytes tell.
//
//   formconv FILE [-o OUT] [--header]   text -> binary ("TPF0"; --header adds the resource
//                                       header), binary -> text; to OUT or standard output
//   formconv --check FILE               reads the file and reports what it holds
#include "classes/Exceptions.h"
#include "classes/FormConvert.h"
#include "classes/FormStream.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: formconv FILE [-o OUT] [--header]\n"
                 "       formconv --check FILE\n";
    return 2;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw kt::Exception("cannot open " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int CountComponents(const std::string& text) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        std::string_view rest = std::string_view(line).substr(start);
        if (rest.starts_with("object ") || rest.starts_with("inherited ") ||
            rest.starts_with("inline "))
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string input, output;
    bool check = false, header = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg == "--header")
            header = true;
        else if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && input.empty())
            input = arg;
        else
            return Usage();
    }
    if (input.empty())
        return Usage();
    try {
        std::string data = ReadFile(input);
        kt::TFormFormat format = kt::DetectFormFormat(data);
        if (format == kt::TFormFormat::Unknown)
            throw kt::Exception("not a form file (neither TPF0, a resource header nor text)");
        std::string result;
        std::string text;
        if (format == kt::TFormFormat::Binary) {
            text = kt::ObjectBinaryToText(data);
            result = text;
        } else {
            result = kt::ObjectTextToBinary(data);
            if (check)
                text = kt::ObjectBinaryToText(result);
            else if (header)
                result = kt::AddResourceHeader(result, kt::RootClassName(result));
        }
        if (check) {
            std::string stream(kt::FormStreamOf(format == kt::TFormFormat::Binary ? data : result));
            std::cout << input << ": " << (format == kt::TFormFormat::Binary ? "binary" : "text")
                      << " form, root " << kt::RootClassName(stream) << ", "
                      << CountComponents(text) << " components, " << stream.size()
                      << " stream bytes: OK\n";
            return 0;
        }
        if (output.empty()) {
            std::cout.write(result.data(), std::streamsize(result.size()));
        } else {
            std::ofstream out(output, std::ios::binary);
            out.write(result.data(), std::streamsize(result.size()));
            if (!out)
                throw kt::Exception("cannot write " + output);
        }
        return 0;
    } catch (const kt::Exception& e) {
        std::cerr << "formconv: " << input << ": " << e.Message() << "\n";
        return 1;
    }
}
