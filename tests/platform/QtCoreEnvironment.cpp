// Gives the platform tests a QCoreApplication (D-Bus needs one), created before the first test runs (not
// while tests are only being listed) and destroyed after the last.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

class QtCoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance() == nullptr)
            application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[15] = "platform_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtCoreEnvironment);

} // namespace
} // namespace almanest
