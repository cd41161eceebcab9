#pragma once
// The line protocol that lets tests drive the game: one JSON command per input line, one JSON
// answer per output line. Subsystems add their own commands and state fields at start-up.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

// Thrown by a command handler to answer {"ok": false, "error": message}.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AutomationChannel {
public:
    // A command gets the whole request object and returns the fields to add to the answer.
    using Command = std::function<Json(const Json& request)>;
    using StateField = std::function<Json()>;

    void AddCommand(const std::string& name, Command command);
    void AddStateField(const std::string& name, StateField field);

    // Parses and runs one command line; always returns an answer object.
    Json Handle(const std::string& line);
    // The "state" command's answer: every registered field, in name order.
    Json State();
    // One value of the state by path: a field name, then "." and keys into its object
    // ("world_time.finished"); null when the path leads nowhere.
    Json StateValue(const std::string& path);

    // Reads commands until end of input or until stopRequested() turns true; answers each.
    // handler, when given, stands in for Handle (the recorder wraps it).
    // Every line gets one answer: an empty line and one longer than kMaxLineBytes an error.
    static constexpr size_t kMaxLineBytes = 1u << 20;
    void Serve(std::istream& in, std::ostream& out, const std::function<bool()>& stopRequested,
               const std::function<Json(const std::string& line)>& handler = nullptr);

private:
    static constexpr size_t kKeptLineBytes = 64u << 10;
    // The next line without its "\n" into line (at most kMaxLineBytes kept; tooLong says more
    // came); false at the end of input with nothing read.
    static bool ReadLine(std::istream& in, std::string& line, bool& tooLong);

    std::map<std::string, Command> mCommands;
    std::map<std::string, StateField> mStateFields;
};

// Request helpers that turn a missing or ill-typed argument into an AutomationError.
// A finite number.
double RequireNumber(const Json& request, const char* key);
// A number within [min, max], its fraction dropped (toward zero).
int64_t RequireInteger(const Json& request, const char* key, int64_t min, int64_t max);
// A finite number that a float holds (within its range; rounded to its precision).
float RequireFloat(const Json& request, const char* key);
std::string RequireString(const Json& request, const char* key);

}  // namespace platform
