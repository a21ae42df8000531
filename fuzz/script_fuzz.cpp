// The script parser against any text: it accepts the script or names the line it refuses.
#include "engine/automation/script_runner.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = bw::ScriptRunner::parse(std::string(bw::fuzz::bytes(data, size)), &error);
    if (!script && error.rfind("line ", 0) != 0) bw::fuzz::fail("refused without a line: " + error);
    return 0;
}
