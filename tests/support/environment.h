// Environment variables changed for one test.
#pragma once

#include <optional>
#include <string>

namespace cfq::test {

// Sets (or, with nullopt, removes) an environment variable for one test and
// puts the old value back afterwards.
class Scoped_Env {
public:
    Scoped_Env(const char* name, const std::optional<std::string>& value);
    ~Scoped_Env();
    Scoped_Env(const Scoped_Env&) = delete;
    Scoped_Env& operator=(const Scoped_Env&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace cfq::test
