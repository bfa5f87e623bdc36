#pragma once
// The three built programs, for tests that run them as a user would.

#include <gtest/gtest.h>

#include <string>

namespace managertest {

class ThreeProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(TARSEL_POST32) && defined(TARSEL_POSTP) && defined(TARSEL_POSTA)
        post32 = TARSEL_POST32;
        postp = TARSEL_POSTP;
        posta = TARSEL_POSTA;
#else
        GTEST_FAIL() << "post32, postp or posta is not built";
#endif
    }
    std::string post32, postp, posta;
};

}  // namespace managertest
