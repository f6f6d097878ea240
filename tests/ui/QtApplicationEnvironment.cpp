// Gives the GUI tests their QApplication: created before the first test runs (not while tests are only being
// listed), with the program's fonts, and destroyed after the last.
#include "ui/widgets/FontSetup.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QApplication::instance() == nullptr)
            application_ = std::make_unique<QApplication>(argc_, argv_);
        SetUpProgramFonts();
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[9] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
} // namespace almanest
