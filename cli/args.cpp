/*
 * Turns a usage line into option rules, then parses argv against those rules. OptionsOfUsage
 * splits the line on spaces and tracks bracket depth, so only options outside brackets are
 * required. It takes the word after an option as its placeholder, and ChoicesOf turns a
 * placeholder with bars into a list of allowed values. The Args constructor records each option in
 * a map, where the last value wins, and in an ordered list that keeps every value. It stops at the
 * first error, and Check then tests the choices before the required options.
 */
#include "cli/args.h"

#include <algorithm>

namespace zem::cli {

namespace {

// The bare word "--" is not an option word, so it can be read as a value.
bool IsOptionWord(std::string_view word) { return word.size() > 2 && word.substr(0, 2) == "--"; }

// "log|csv|raw" lists values; "FILE.png|FILE.pdf" and "N" only describe one.
std::vector<std::string> ChoicesOf(std::string_view placeholder) {
    if (placeholder.find('|') == std::string_view::npos) return {};
    std::vector<std::string> choices;
    std::size_t from = 0;
    // The test uses <= so the alternative after the last bar is also read. When bar reaches the
    // end, from becomes size + 1 and the loop ends. A trailing bar, as in "a|", gives an empty
    // alternative and therefore no choices.
    while (from <= placeholder.size()) {
        const std::size_t bar = std::min(placeholder.find('|', from), placeholder.size());
        const std::string_view alt = placeholder.substr(from, bar - from);
        // A single upper-case letter or dot makes the whole placeholder a description, so
        // "FILE.png|FILE.pdf" yields no choices.
        const bool plain = !alt.empty() && std::all_of(alt.begin(), alt.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        });
        if (!plain) return {};
        choices.emplace_back(alt);
        from = bar + 1;
    }
    return choices;
}

// "daily, holiday, historical or script".
std::string Listed(const std::vector<std::string>& choices) {
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Example: {"a", "b", "c"} gives "a, b or c".
        if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
        text += choices[i];
    }
    return text;
}

const OptionRule* Find(const std::vector<OptionRule>& rules, const std::string& name) {
    for (const OptionRule& s : rules)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::vector<OptionRule> OptionsOfUsage(std::string_view usage) {
    std::vector<std::string_view> words;
    for (std::size_t from = 0; from < usage.size();) {
        const std::size_t end = std::min(usage.find(' ', from), usage.size());
        // Repeated spaces give empty pieces, which are skipped.
        if (end > from) words.push_back(usage.substr(from, end - from));
        from = end + 1;
    }
    std::vector<OptionRule> rules;
    int depth = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view w = words[i];
        // Opening brackets raise depth before the word is judged, while closing brackets are
        // subtracted only after it, so "[--quiet]" is still seen at depth 1.
        while (!w.empty() && (w.front() == '[' || w.front() == '(')) {
            ++depth;
            w.remove_prefix(1);
        }
        int closing = 0;
        while (!w.empty() && (w.back() == ']' || w.back() == ')')) {
            ++closing;
            w.remove_suffix(1);
        }
        if (IsOptionWord(w)) {
            OptionRule rule;
            rule.name = std::string(w.substr(2));
            rule.required = depth == 0;
            std::string_view next = i + 1 < words.size() ? words[i + 1] : std::string_view();
            // Closing brackets are stripped from the next word so that "(--step N)" gives the
            // placeholder "N".
            while (!next.empty() && (next.back() == ']' || next.back() == ')'))
                next.remove_suffix(1);
            // An option that closes its group, such as "[--quiet]", is a flag even when a word
            // follows it.
            if (closing == 0 && !next.empty() && next != "|" && next.front() != '[' &&
                next.front() != '(' && !IsOptionWord(next)) {
                rule.placeholder = std::string(next);
                rule.choices = ChoicesOf(next);
            }
            rules.push_back(std::move(rule));
        }
        depth -= closing;
    }
    return rules;
}

Args::Args(int argc, char** argv, int first, const std::vector<OptionRule>& rules) {
    for (int i = first; i < argc && error_.empty(); ++i) {
        const std::string word = argv[i];
        if (!IsOptionWord(word)) {
            error_ = "unexpected argument " + word;
            return;
        }
        const std::size_t equals = word.find('=');
        // Example: for "--type=csv", equals is 6, so the name is the 4 characters "type". Without
        // '=', npos takes the rest of the word.
        const std::string name = word.substr(2, equals == std::string::npos ? equals : equals - 2);
        const OptionRule* rule = Find(rules, name);
        // Without rules, any name is accepted.
        if (!rules.empty() && !rule) {
            error_ = "unknown option --" + name;
            return;
        }
        const bool takesValue = rules.empty() || !rule->placeholder.empty();
        std::string value;
        if (equals != std::string::npos) {
            if (!takesValue) {
                error_ = "--" + name + " takes no value";
                return;
            }
            value = word.substr(equals + 1);
        } else if (takesValue && i + 1 < argc && !IsOptionWord(argv[i + 1])) {
            value = argv[++i];
        }
        // With rules, "--name=" with nothing after it is an error. Without rules, an empty value
        // just marks a flag.
        if (!rules.empty() && takesValue && value.empty()) {
            error_ = "--" + name + " needs a value (" + rule->placeholder + ")";
            return;
        }
        options_[name] = value;
        given_.emplace_back(name, value);
    }
    // Check runs only after a parse without errors, so at most one error is reported.
    if (error_.empty() && !rules.empty()) Check(rules);
}

// A listed value must be one of the list; the required options must be there.
void Args::Check(const std::vector<OptionRule>& rules) {
    for (const OptionRule& s : rules) {
        const auto it = options_.find(s.name);
        // Absent options and options whose placeholder lists no choices skip the choice test.
        if (it == options_.end() || s.choices.empty()) continue;
        if (std::find(s.choices.begin(), s.choices.end(), it->second) == s.choices.end()) {
            error_ = "invalid --" + s.name + " " + it->second + " (" + Listed(s.choices) + ")";
            return;
        }
    }
    for (const OptionRule& s : rules) {
        // The required options are checked after all choices, so an invalid choice is reported
        // before a missing option.
        if (s.required && !Has(s.name)) {
            error_ =
                "--" + s.name + (s.placeholder.empty() ? "" : " " + s.placeholder) + " is required";
            return;
        }
    }
}

std::optional<std::string> Args::Get(const std::string& name) const {
    const auto it = options_.find(name);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Args::GetAll(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [n, value] : given_) {
        if (n == name) values.push_back(value);
    }
    return values;
}

std::vector<std::string> Args::Names() const {
    std::vector<std::string> names;
    // The map gives each name once, in sorted order, however often it was given.
    for (const auto& [name, value] : options_) names.push_back(name);
    return names;
}

}  // namespace zem::cli
