#include "control_protocol.h"

#include "report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <sstream>

namespace quellix::sim {
namespace {

// What a verb does once its words are parsed: the answer packet, or an
// exception whose text is the error.
using VerbHandler = std::string (*)(ControlTarget&, const ControlCommand&);

constexpr const char* kOk = "ok";

int countOr1(const ControlCommand& c) {
    return c.numbers.size() > 1 ? static_cast<int>(c.numbers[1]) : 1;
}

std::string runList(ControlTarget& target, const ControlCommand&) {
    std::string out = kOk;
    for (const auto& [model, productId] : target.plugged()) {
        char id[16];
        std::snprintf(id, sizeof id, " %04x", productId);
        out += "\n" + std::string(modelName(model)) + id;
    }
    return out;
}

std::string runPlug(ControlTarget& target, const ControlCommand& c) {
    if (!c.numbers.empty() && *c.model != Model::Keyboard) {
        return "error: only the keyboard is plugged with a chosen product id";
    }
    target.plug(*c.model, c.numbers.empty() ? kDefaultKeyboardProductId
                                            : static_cast<std::uint16_t>(c.numbers[0]));
    return kOk;
}

std::string runUnplug(ControlTarget& target, const ControlCommand& c) {
    target.unplug(*c.model);
    return kOk;
}

std::string runNotify(ControlTarget& target, const ControlCommand& c) {
    target.notify(*c.model, static_cast<std::uint16_t>(c.numbers[0]));
    return kOk;
}

std::string runDump(ControlTarget& target, const ControlCommand& c) {
    return "ok\n" + target.dump(*c.model);
}

std::string runDrop(ControlTarget& target, const ControlCommand& c) {
    target.faults(*c.model).dropCount = static_cast<int>(c.numbers[0]);
    return kOk;
}

std::string runStatus(ControlTarget& target, const ControlCommand& c) {
    if (c.numbers[0] > 0xFF) {
        return "error: status must be a byte";
    }
    FaultSettings& f = target.faults(*c.model);
    f.injectedStatus = static_cast<std::uint8_t>(c.numbers[0]);
    f.statusCount = countOr1(c);
    return kOk;
}

std::string runLatency(ControlTarget& target, const ControlCommand& c) {
    target.faults(*c.model).latency = std::chrono::microseconds(c.numbers[0]);
    return kOk;
}

std::string runSpike(ControlTarget& target, const ControlCommand& c) {
    FaultSettings& f = target.faults(*c.model);
    f.spike = std::chrono::microseconds(c.numbers[0]);
    f.spikeCount = countOr1(c);
    return kOk;
}

std::string runShort(ControlTarget& target, const ControlCommand& c) {
    if (c.numbers[0] == 0 || c.numbers[0] >= kReportSize) {
        return "error: a short reply has 1..63 bytes";
    }
    FaultSettings& f = target.faults(*c.model);
    f.shortLength = c.numbers[0];
    f.shortCount = countOr1(c);
    return kOk;
}

std::string runUnplugAfter(ControlTarget& target, const ControlCommand& c) {
    if (c.numbers[0] == 0) {
        target.unplug(*c.model);
    } else {
        target.faults(*c.model).unplugAfter = static_cast<int>(c.numbers[0]);
    }
    return kOk;
}

// The words each verb takes and what it does.
struct VerbRule {
    std::string_view verb;
    bool takesModel;
    std::size_t minNumbers;
    std::size_t maxNumbers;
    unsigned long maxValue;
    std::string_view usage;
    VerbHandler run;
};

constexpr VerbRule kVerbs[] = {
    {"plug", true, 0, 1, 0xFFFF, "plug <model> [product-id]", runPlug},
    {"unplug", true, 0, 0, 0, "unplug <model>", runUnplug},
    {"notify", true, 1, 1, 0xFFFF, "notify <model> <usage>", runNotify},
    {"dump", true, 0, 0, 0, "dump <model>", runDump},
    {"drop", true, 1, 1, 1000000, "drop <model> <count>", runDrop},
    {"status", true, 1, 2, 1000000, "status <model> <status-byte> [count]", runStatus},
    {"latency", true, 1, 1, 10000000, "latency <model> <microseconds>", runLatency},
    {"spike", true, 1, 2, 10000000, "spike <model> <microseconds> [count]", runSpike},
    {"short", true, 1, 2, 1000000, "short <model> <bytes> [count]", runShort},
    {"unplug-after", true, 1, 1, 1000000, "unplug-after <model> <frames>", runUnplugAfter},
    {"list", false, 0, 0, 0, "list", runList},
};

const VerbRule* findVerb(std::string_view verb) {
    const auto entry = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&](const VerbRule& v) { return v.verb == verb; });
    return entry == std::end(kVerbs) ? nullptr : entry;
}

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r\n", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

} // namespace

std::optional<unsigned long> parseNumber(std::string_view text, unsigned long max) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

std::variant<ControlCommand, std::string> parseControlCommand(std::string_view line) {
    const auto words = splitWords(line);
    if (words.empty()) {
        return std::string("empty command");
    }
    const VerbRule* entry = findVerb(words[0]);
    if (entry == nullptr) {
        return "unknown command '" + std::string(words[0]) + "'";
    }
    ControlCommand command{std::string(entry->verb), std::nullopt, {}};
    std::size_t next = 1;
    if (entry->takesModel) {
        if (words.size() < 2) {
            return "usage: " + std::string(entry->usage);
        }
        command.model = parseModel(words[1]);
        if (!command.model) {
            return "unknown model '" + std::string(words[1]) + "' (mouse, pad or keyboard)";
        }
        next = 2;
    }
    const std::size_t count = words.size() - next;
    if (count < entry->minNumbers || count > entry->maxNumbers) {
        return "usage: " + std::string(entry->usage);
    }
    for (std::size_t i = next; i < words.size(); ++i) {
        const auto value = parseNumber(words[i], entry->maxValue);
        if (!value) {
            return "bad number '" + std::string(words[i]) + "' in: " + std::string(entry->usage);
        }
        command.numbers.push_back(*value);
    }
    return command;
}

std::string controlCommandSummary() {
    std::ostringstream out;
    for (const VerbRule& entry : kVerbs) {
        out << "  " << entry.usage << '\n';
    }
    return out.str();
}

std::string executeControlCommand(ControlTarget& target, std::string_view line) {
    auto parsed = parseControlCommand(line);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        return "error: " + *error;
    }
    const ControlCommand& c = std::get<ControlCommand>(parsed);
    if (!target.offers(c.verb)) {
        return "error: this simulator does not offer '" + c.verb + "'";
    }
    try {
        return findVerb(c.verb)->run(target, c);
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace quellix::sim
