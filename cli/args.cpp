#include "cli/args.h"

namespace zem::cli {

Args::Args(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            error_ = "unexpected argument " + word;
            return;
        }
        std::string value;
        if (i + 1 < argc && std::string(argv[i + 1]).compare(0, 2, "--") != 0) value = argv[++i];
        options_[word.substr(2)] = value;
    }
}

std::optional<std::string> Args::Get(const std::string& name) const {
    const auto it = options_.find(name);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Args::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : options_) names.push_back(name);
    return names;
}

}  // namespace zem::cli
