#pragma once
// An environment variable set for one scope (a test's driver choice), put
// back as it was when the scope ends.

#include <cstdlib>
#include <string>

namespace KovaTest {

/// Sets the variable for the object's life; the old value (or its absence) comes back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old, mHad = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

} // namespace KovaTest
