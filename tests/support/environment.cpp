/*
 * Changes an environment variable for one scope: the constructor saves the present value and then
 * sets or removes the variable, and the destructor restores the saved value the same way.
 */
#include "support/environment.h"

#include <cstdlib>

namespace cfq::test {
namespace {

void Put_Env(const char* name, const std::optional<std::string>& value)
{
#if defined(_WIN32)
    // An empty value removes the variable here.
    ::_putenv_s(name, value ? value->c_str() : "");
#else
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
#endif
}

}  // namespace

Scoped_Env::Scoped_Env(const char* name, const std::optional<std::string>& value) : name_(name)
{
    // Copied at once, because a later setenv may overwrite the string that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    Put_Env(name, value);
}

Scoped_Env::~Scoped_Env() { Put_Env(name_, old_); }

}  // namespace cfq::test
