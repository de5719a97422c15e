#include "cli/command_request.hpp"

#include "cli/cli_tuning.hpp"
#include "quorvex/version.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>

namespace quorvex::cli {

namespace {

enum class OperandShape { numbers, range, digitCount };

struct CommandInfo {
    CommandKind kind;
    const char* name;
    const char* description;
    OperandShape shape;
};

constexpr std::array<CommandInfo, 6> kCommands{{
    {CommandKind::check, "check", "Tell whether each N is prime, or name its smallest divisor",
     OperandShape::numbers},
    {CommandKind::factorize, "factorize", "Write the prime factors of each N",
     OperandShape::numbers},
    {CommandKind::next, "next", "Find the smallest prime above each N", OperandShape::numbers},
    {CommandKind::previous, "previous", "Find the largest prime below each N",
     OperandShape::numbers},
    {CommandKind::list, "list", "List every prime from A to B, both included", OperandShape::range},
    {CommandKind::random, "random", "Make a random prime with D digits", OperandShape::digitCount},
}};

constexpr const char* kToolFooter =
    "\nWithout N, check, factorize, next and previous read one entry per line from standard\n"
    "input. Put -- before entries that start with a dash. The number 1 counts as a prime.\n"
    "Exit status: 0 when every entry was answered, 1 when one was refused, 2 on a usage error.\n"
    "Run 'quorvex COMMAND --help' for the options of a command.";

constexpr const char* kNumbersFooter =
    "\nN is a whole number from 1 to 18446744073709551615 (previous: from 2). Without N, one\n"
    "entry is read per line from standard input. Put -- before entries that start with a dash.";

constexpr const char* kRangeFooter =
    "\nA and B are whole numbers from 1 to 18446744073709551615, in either order, not equal.\n"
    "The primes are written as they are found; the number 1 counts as a prime.";

constexpr const char* kDigitCountFooter =
    "\nD is a digit count from 1 to 20; without D, 1 to 10 digits are chosen at random.\n"
    "Draws come from the system's cryptographically secure random source.";

// The options every level accepts, bound to the same variables so that `quorvex --json
// check 5` and `quorvex check 5 --json` mean the same.
struct FormatFlags {
    bool json = false;
    bool plain = false;

    void addTo(CLI::App& app) {
        app.add_flag("--json", json, "One JSON object per result (JSON Lines)");
        app.add_flag("--plain", plain, "Bare results, for shell pipelines");
    }
};

// The operands of one command as CLI11 fills them.
struct CommandOperands {
    const CommandInfo* info = nullptr;
    CLI::App* app = nullptr;
    std::vector<std::string> numbers;
    std::array<std::string, 2> slots; // A and B, or D
    std::array<CLI::Option*, 2> slotOptions{};

    std::vector<std::string> given() const {
        std::vector<std::string> operands = numbers;
        for (std::size_t index = 0; index < slots.size(); ++index) {
            if (slotOptions[index] != nullptr && slotOptions[index]->count() > 0) {
                operands.push_back(slots[index]);
            }
        }
        return operands;
    }
};

void addOperands(CommandOperands& command) {
    CLI::App& app = *command.app;
    switch (command.info->shape) {
    case OperandShape::numbers:
        app.add_option("N", command.numbers, "The numbers to answer")->type_name("");
        app.footer(kNumbersFooter);
        break;
    case OperandShape::range:
        command.slotOptions[0] =
            app.add_option("A", command.slots[0], "One end of the range")->type_name("");
        command.slotOptions[1] =
            app.add_option("B", command.slots[1], "The other end")->type_name("");
        app.footer(kRangeFooter);
        break;
    case OperandShape::digitCount:
        command.slotOptions[0] =
            app.add_option("D", command.slots[0], "The digit count")->type_name("");
        app.footer(kDigitCountFooter);
        break;
    }
}

void useCommandWording(CLI::App& app) {
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->label("SUBCOMMANDS", "COMMANDS");
}

ParsedCommandLine usageError(const std::string& message) {
    ParsedCommandLine parsed;
    parsed.standardError = "quorvex: " + message + "\nTry 'quorvex --help' for more information.\n";
    parsed.exitStatus = kExitUsage;
    return parsed;
}

// The first word that is not an option, when it does not name a command.
std::optional<std::string> unknownCommand(const std::vector<std::string>& reversedOptions) {
    for (auto word = reversedOptions.rbegin(); word != reversedOptions.rend(); ++word) {
        if (!word->starts_with('-')) {
            const bool known =
                std::any_of(kCommands.begin(), kCommands.end(),
                            [&](const CommandInfo& info) { return *word == info.name; });
            return known ? std::nullopt : std::optional<std::string>(*word);
        }
    }
    return std::nullopt;
}

std::optional<int> parseDigitCount(const std::string& text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > kMaxRandomDigits) {
        return std::nullopt;
    }
    return count;
}

// Checks what the command line itself can judge; entries are judged later, one by one, by
// the entry rules, so that a bad entry is an alert and not a usage error.
std::string operandError(CommandRequest& request) {
    if (request.kind == CommandKind::list && request.operands.size() != 2) {
        return "list needs two numbers, A and B";
    }
    if (request.kind == CommandKind::random && !request.operands.empty()) {
        if (request.operands.size() > 1) {
            return "random takes one digit count at most";
        }
        request.digitCount = parseDigitCount(request.operands.front());
        if (!request.digitCount) {
            return "the digit count must be a whole number from 1 to " +
                   std::to_string(kMaxRandomDigits) + ", not '" + request.operands.front() + "'";
        }
    }
    return {};
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string> arguments) {
    const auto marker = std::find(arguments.begin(), arguments.end(), std::string("--"));
    const std::vector<std::string> trailing(marker == arguments.end() ? marker : marker + 1,
                                            arguments.end());
    // CLI11 takes the arguments in reverse order.
    std::vector<std::string> options(std::make_reverse_iterator(marker),
                                     std::make_reverse_iterator(arguments.begin()));

    CLI::App app{"Quorvex - Prime Numbers: primality, factors, ranges and random primes.",
                 "quorvex"};
    useCommandWording(app);
    app.set_version_flag("--version", std::string("quorvex ") + kVersion,
                         "Print the version and exit");
    app.require_subcommand(1);
    FormatFlags format;
    format.addTo(app);
    bool countOnly = false;
    std::array<CommandOperands, kCommands.size()> commands;
    for (std::size_t index = 0; index < kCommands.size(); ++index) {
        CommandOperands& command = commands[index];
        command.info = &kCommands[index];
        command.app = app.add_subcommand(command.info->name, command.info->description);
        command.app->group("Commands");
        format.addTo(*command.app);
        if (command.info->kind == CommandKind::list) {
            command.app->add_flag("--count", countOnly, "Print only the number of primes");
        }
        addOperands(command);
    }
    app.footer(kToolFooter);

    try {
        std::vector<std::string> consumed = options; // CLI11 pops what it parses.
        app.parse(consumed);
    } catch (const CLI::CallForHelp&) {
        ParsedCommandLine parsed;
        parsed.standardOutput = app.help();
        return parsed;
    } catch (const CLI::CallForVersion&) {
        ParsedCommandLine parsed;
        parsed.standardOutput = std::string("quorvex ") + kVersion + "\n";
        return parsed;
    } catch (const CLI::ParseError& error) {
        if (app.get_subcommands().empty()) {
            if (const std::optional<std::string> word = unknownCommand(options)) {
                return usageError("'" + *word + "' is not a command");
            }
        }
        return usageError(error.what());
    }

    if (format.json && format.plain) {
        return usageError("--json and --plain cannot be used together");
    }
    const auto chosen =
        std::find_if(commands.begin(), commands.end(),
                     [](const CommandOperands& command) { return command.app->parsed(); });
    CommandRequest request;
    request.kind = chosen->info->kind;
    request.operands = chosen->given();
    request.operands.insert(request.operands.end(), trailing.begin(), trailing.end());
    if (const std::string error = operandError(request); !error.empty()) {
        return usageError(error);
    }
    request.format = format.json    ? OutputFormat::json
                     : format.plain ? OutputFormat::plain
                                    : OutputFormat::sentence;
    request.countOnly = countOnly;
    ParsedCommandLine parsed;
    parsed.request = std::move(request);
    return parsed;
}

} // namespace quorvex::cli
