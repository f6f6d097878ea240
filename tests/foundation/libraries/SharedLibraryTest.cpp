// Tests of opening a shared library when first needed: its functions, and the errors for a library or a
// function that is not there.
#include "foundation/libraries/SharedLibrary.h"

#include "foundation/text/LibraryError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string.h>

namespace almanest {
namespace {

using testing::AllOf;
using testing::HasSubstr;

TEST(SharedLibraryTest, FindsAFunctionWithTheTypeOfItsDeclaration)
{
    const TSharedLibrary library("libc.so.6", "libc6");
    const auto length = ALMANEST_FIND_FUNCTION(library, strlen);
    EXPECT_EQ(length("almanest"), 8U);
}

TEST(SharedLibraryTest, AMissingLibraryNamesItselfAndItsPackage)
{
    try {
        TSharedLibrary("libalmanest-missing.so.9", "libalmanest-missing9");
        FAIL() << "a missing library was opened";
    } catch (const ElkError& error) {
        EXPECT_THAT(error.what(),
                    AllOf(HasSubstr("libalmanest-missing.so.9"), HasSubstr("libalmanest-missing9")));
    }
}

TEST(SharedLibraryTest, AMissingFunctionIsNamed)
{
    const TSharedLibrary library("libc.so.6", "libc6");
    try {
        library.Find<void (*)()>("almanest_no_such_function");
        FAIL() << "a missing function was found";
    } catch (const ElkError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr("almanest_no_such_function"), HasSubstr("libc6")));
    }
}

} // namespace
} // namespace almanest
