// Tests of opening the user's data in the main window: every failure shows its own message under the lead
// that users know, and a database that cannot be written opens with one warning.
#include "store/reminders/RemindDBFile.h"
#include "ui/ProgramFixture.h"

#include <QStringList>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::ProgramTest;

fs::path UserDatabase()
{
    return RemindDBPath(fs::path(g_DefaultDataPath) / "甲");
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Whole pages of bytes that look like an encrypted database to anyone without its key.
std::string RandomPages()
{
    std::mt19937 generator(7);
    std::string bytes(4096, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

struct OpenFailureCase {
    const char* name;
    const char* password;                       // of the account
    std::function<void(const fs::path&)> spoil; // done to its database file
    const char* reason;                         // the message after the lead, before the file
};

void PrintTo(const OpenFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const OpenFailureCase kFailures[] = {
    {"MissingFile", "", [](const fs::path& file) { fs::remove(file); }, "找不到数据库文件："},
    {"WrongPassword", "pw", [](const fs::path& file) { WriteBytes(file, RandomPages()); },
     "密码不对，无法解开数据库："},
    {"TextFile", "pw", [](const fs::path& file) { WriteBytes(file, "这不是数据库\n"); },
     "这个文件不是提醒数据库（这是一个文本文件）："},
    {"ZeroedFirstPage", "", [](const fs::path& file) { WriteBytes(file, std::string(8192, '\0')); },
     "数据库文件已损坏（文件的第一页全是零）："},
};

class OpenUserDataTest : public ProgramTest {
protected:
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const MessageRequest& request : messages_.requests())
            texts << request.text;
        return texts;
    }
};

class OpenFailureTest : public OpenUserDataTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, EachFailureShowsWhatItIsAndEndsTheSession)
{
    const OpenFailureCase& c = GetParam();
    AddAccount("甲", c.password, true);
    c.spoil(UserDatabase());
    auto program = NewProgram();
    EXPECT_FALSE(program->Login());
    const QString expected = QStringLiteral("打开数据库失败！\n") + QString::fromUtf8(c.reason) +
                             QString::fromStdString(UserDatabase().string());
    EXPECT_EQ(MessageTexts(), QStringList{expected});
    EXPECT_FALSE(program->MainWindow().IsUserDataOpen());
    EXPECT_FALSE(program->MainWindow().MainTimer().isActive());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenUserDataTest, ADatabaseThatCannotBeWrittenOpensWithOneWarning)
{
    AddAccount("甲", "", true);
    auto program = NewProgram();
    program->MainWindow().RemindDB().SetWriteAccessProbe(
        [](const fs::path&) { return std::string("数据库所在的磁盘是只读的"); });
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("数据库以只读方式打开：数据库所在的磁盘是只读的。\n"
                                                         "提醒照常进行，但所做的修改都无法保存。")});
    EXPECT_TRUE(program->MainWindow().IsUserDataOpen());
    EXPECT_TRUE(program->MainWindow().RemindDB().IsReadOnly());
    EXPECT_TRUE(program->MainWindow().MainTimer().isActive());
}

} // namespace
} // namespace almanest
