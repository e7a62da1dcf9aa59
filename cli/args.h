#pragma once
// Command-line options of zem: "--name value" pairs and "--flag"s after the command word.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zem::cli {

class Args {
public:
    // Parses argv[first..]; a word after "--name" that does not begin with "--" is its value.
    // error() is set for a word that is not an option.
    Args(int argc, char** argv, int first);

    bool Has(const std::string& name) const { return options_.count(name) != 0; }
    // The value of an option, or nothing when absent.
    std::optional<std::string> Get(const std::string& name) const;
    const std::string& error() const { return error_; }
    // The names of the options given (without "--"), sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::string> options_;
    std::string error_;
};

}  // namespace zem::cli
