// Any file given to `quellixctl descriptor`: binary or hex text, it must be
// read without a crash or hang into bytes that the parser then takes or
// refuses with a message.  A read that fails leaves no bytes; one that
// succeeds leaves some, and hex text round-trips through its bytes.
#include "fuzz_check.h"
#include "quellix/hid/descriptor.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace quellix::hid;
using quellix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contents = quellix::fuzz::inputText(data, size);
    std::vector<std::uint8_t> bytes;
    const ParseResult read = descriptorFromFileContents(contents, bytes);
    require(read.ok == !bytes.empty());
    require(read.ok || !read.error.empty());
    if (!read.ok)
        return 0;

    // The bytes written as hex text read back as the same bytes.
    std::string hex;
    char pair[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x ", byte);
        hex += pair;
    }
    std::vector<std::uint8_t> again;
    require(descriptorFromFileContents(hex, again).ok && again == bytes);

    ParsedDescriptor parsed;
    const ParseResult result = parseReportDescriptor(bytes, parsed);
    require(result.ok || (!result.error.empty() && parsed.collections.empty()));
    if (result.ok)
        require(describeCollections(parsed).size() >= parsed.collections.size());
    return 0;
}
