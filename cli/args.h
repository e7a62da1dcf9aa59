#pragma once
// Command-line options of zem: "--name value", "--name=value" and "--flag" after the command
// word, checked against what the command's usage line names.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem::cli {

// One option as a usage line names it.
struct OptionRule {
    std::string name;                  // without "--"
    std::string placeholder;           // "FILE", "daily|holiday|...": empty for a flag
    std::vector<std::string> choices;  // the values allowed, when the line lists them
    bool required = false;             // named outside [...] and (...)
};

// The options of a usage line such as "--start FILE --type a|b [--quiet] (--show | --step N)":
// a word after an option that is not an option itself, nor "|", is its value's placeholder; a
// placeholder of lower-case alternatives ("log|csv|raw") lists the values allowed; an option
// outside brackets and parentheses is required.
std::vector<OptionRule> OptionsOfUsage(std::string_view usage);

class Args {
public:
    // Parses argv[first..]. Without rules, a word after "--name" that does not begin with "--"
    // is its value. With rules, only the options they name are taken, flags take no value, an
    // option that takes one must have it, a listed choice must be one of the list and the
    // required options must be there. error() is set, naming the first problem, when they are
    // not, or for a word that is not an option.
    Args(int argc, char** argv, int first, const std::vector<OptionRule>& rules = {});

    bool Has(const std::string& name) const { return options_.count(name) != 0; }
    // The value of an option, or nothing when absent.
    std::optional<std::string> Get(const std::string& name) const;
    // Every value of an option given more than once, in the order given (Get gives the last).
    std::vector<std::string> GetAll(const std::string& name) const;
    const std::string& error() const { return error_; }
    // The names of the options given (without "--"), sorted.
    std::vector<std::string> Names() const;

private:
    void Check(const std::vector<OptionRule>& rules);

    std::map<std::string, std::string> options_;
    std::vector<std::pair<std::string, std::string>> given_;
    std::string error_;
};

}  // namespace zem::cli
