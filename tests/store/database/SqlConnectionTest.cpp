// Tests of the database layer on SQLCipher: opening, keys, bound values, typed reads, transactions,
// re-keying.
#include "store/database/SqlConnection.h"

#include "store/database/SqlError.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDBFile.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace almanest {
namespace {

using test::ScratchDir;

// Exercises connections, statements, transactions and re-keying on a real database file in a
// scratch folder. MakeDatabase writes a table with one row and closes the file; each test then
// opens it again with some key, so what it sees has gone through the disk. ReadText and
// OpenErrorCode reduce the outcome to one value to compare: the text of the first row, or the
// error code of an attempt to open.
class SqlConnectionTest : public ::testing::Test {
protected:
    // A database with one table "t" holding one row, keyed with the given password.
    void MakeDatabase(const std::string& password, const std::string& text = "first row")
    {
        // The connection is local, so the file is closed when this method returns and the test can
        // open or re-key it without a second connection in the way.
        SqlConnection db(file, password, SqlOpenMode::CreateIfMissing);
        db.Execute("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Txt TEXT, Num INTEGER, Val REAL)");
        db.Prepare("INSERT INTO t (Txt, Num, Val) VALUES (?, ?, ?)")
            .Bind(1, text)
            .Bind(2, 7)
            .Bind(3, 1.5)
            .Run();
        // A version other than SQLite's default of 0, so that the re-key test can tell whether it
        // was carried over.
        db.SetUserVersion(3);
    }

    std::string ReadText(SqlConnection& db)
    {
        auto select = db.Prepare("SELECT Txt FROM t");
        return select.Step() ? select.ReadText(0) : std::string("<none>");
    }

    // SQLite does not touch the file's contents on opening, so a wrong key shows only at the first
    // read. The tests rely on the constructor making that read and raising the code itself.
    int OpenErrorCode(const std::string& key)
    {
        try {
            SqlConnection db(file, key, SqlOpenMode::ExistingOnly);
        } catch (const ESqlError& error) {
            return error.Code();
        }
        return kSqlOk;
    }

    ScratchDir dir;
    std::filesystem::path file = dir / "test.db";
};

TEST_F(SqlConnectionTest, OpeningAMissingFileFailsAndCreatesNothing)
{
    EXPECT_THROW(SqlConnection(file, "", SqlOpenMode::ExistingOnly), ESqlError);
    EXPECT_THROW(OpenDatabaseFile(file, "secret"), ESqlError);
    // SQLite creates a missing file unless told not to, so the failed attempts must not leave an
    // empty database behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SqlConnectionTest, BoundTextKeepsQuotesAndSqlUnchanged)
{
    const std::string hostile = "O'Brien\"; DROP TABLE t; --  提醒";
    MakeDatabase("", hostile);
    SqlConnection db(file, "", SqlOpenMode::ExistingOnly);
    EXPECT_EQ(ReadText(db), hostile);
    EXPECT_TRUE(db.HasTable("t"));
}

TEST_F(SqlConnectionTest, TypedReadsGiveTheDefaultForNull)
{
    MakeDatabase("");
    SqlConnection db(file, "", SqlOpenMode::ExistingOnly);
    db.Execute("INSERT INTO t (Txt, Num, Val) VALUES (NULL, NULL, NULL)");
    auto select = db.Prepare("SELECT Txt, Num, Val FROM t WHERE ID = ?");
    // MakeDatabase already stored row 1, so the id of the last insert picks the row of NULL
    // values.
    select.Bind(1, db.LastInsertId());
    ASSERT_TRUE(select.Step());
    // Column names match regardless of case: "txt" finds Txt and "NUM" finds Num. A NULL gives the
    // default passed in, but an unknown column raises instead of falling back to it.
    EXPECT_EQ(select.ReadText("txt", "none"), "none");
    EXPECT_EQ(select.ReadInteger("NUM", 42), 42);
    EXPECT_EQ(select.ReadFloat("Val", 2.5), 2.5);
    EXPECT_TRUE(select.ReadBool(1, true));
    EXPECT_THROW(select.ReadText("Missing"), ESqlError);
}

TEST_F(SqlConnectionTest, TransactionNotCommittedIsRolledBack)
{
    MakeDatabase("");
    SqlConnection db(file, "", SqlOpenMode::ExistingOnly);
    {
        // The braces matter: the transaction ends in its destructor, which rolls back unless
        // Commit was called before.
        SqlTransaction transaction(db);
        db.Execute("DELETE FROM t");
    }
    EXPECT_EQ(ReadText(db), "first row");
    {
        SqlTransaction transaction(db);
        db.Execute("DELETE FROM t");
        transaction.Commit();
    }
    EXPECT_EQ(ReadText(db), "<none>");
}

TEST_F(SqlConnectionTest, ATransactionInsideAnotherUndoesOnlyItsOwnChangesAndCommitsWithTheOuterOne)
{
    MakeDatabase("");
    SqlConnection db(file, "", SqlOpenMode::ExistingOnly);
    {
        SqlTransaction outer(db);
        db.Execute("UPDATE t SET Txt = 'outer'");
        {
            SqlTransaction inner(db);
            db.Execute("DELETE FROM t");
        }
        EXPECT_EQ(ReadText(db), "outer") << "the inner rollback keeps the outer change";
        {
            SqlTransaction inner(db);
            db.Execute("UPDATE t SET Txt = 'inner'");
            inner.Commit();
        }
        // The inner Commit ends only its own level. The text is "inner" at this point, yet the
        // outer transaction is still open and is rolled back at the next brace.
        EXPECT_TRUE(db.InTransaction());
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(ReadText(db), "first row") << "the outer rollback takes the committed inner change with it";
}

TEST_F(SqlConnectionTest, EncryptedFileOpensOnlyWithItsKeyAndHidesItsText)
{
    MakeDatabase("pass word", "a caption nobody should read");
    EXPECT_EQ(test::ReadFileBytes(file).find("a caption nobody"), std::string::npos);
    EXPECT_EQ(OpenErrorCode("pass word"), kSqlOk);
    EXPECT_EQ(OpenErrorCode("wrong"), kSqlNotADatabase);
    // With an empty key the encrypted file is read as a plain one, which gives the same code as a
    // wrong password.
    EXPECT_EQ(OpenErrorCode(""), kSqlNotADatabase);
}

TEST_F(SqlConnectionTest, UnencryptedFileOpensForAnAccountWithAPassword)
{
    MakeDatabase("");
    // OpenDatabaseFile copes with a file that is still plain although a password is given, so the
    // row can be read without re-keying first.
    const auto db = OpenDatabaseFile(file, "secret");
    EXPECT_EQ(ReadText(*db), "first row");
}

TEST_F(SqlConnectionTest, RekeyPlainToEncryptedToPlainKeepsRowsAndVersion)
{
    MakeDatabase("", "kept row 保留");
    RekeyDatabaseFile(file, "", "new 密码");
    EXPECT_EQ(OpenErrorCode(""), kSqlNotADatabase);
    EXPECT_EQ(test::ReadFileBytes(file).find("kept row"), std::string::npos);
    {
        // The block closes this connection before the file is re-keyed a second time.
        SqlConnection db(file, "new 密码", SqlOpenMode::ExistingOnly);
        EXPECT_EQ(ReadText(db), "kept row 保留");
        EXPECT_EQ(db.UserVersion(), 3);
    }
    RekeyDatabaseFile(file, "new 密码", "");
    SqlConnection db(file, "", SqlOpenMode::ExistingOnly);
    EXPECT_EQ(ReadText(db), "kept row 保留");
    EXPECT_EQ(db.UserVersion(), 3);
    // The name of the working copy beside the database; it must be gone after success, and the
    // next test expects the same after a failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "test.db.rekey"));
}

TEST_F(SqlConnectionTest, FailedRekeyLeavesTheOldFileWorking)
{
    MakeDatabase("old");
    const std::string before = test::ReadFileBytes(file);
    EXPECT_THROW(RekeyDatabaseFile(file, "not the password", "new"), ESqlError);
    // Compares the whole file byte by byte, so even a change that would still open with the old
    // password is noticed.
    EXPECT_EQ(test::ReadFileBytes(file), before);
    EXPECT_EQ(OpenErrorCode("old"), kSqlOk);
    EXPECT_FALSE(std::filesystem::exists(dir / "test.db.rekey"));
}

TEST_F(SqlConnectionTest, DeleteDatabaseFilesLeavesOtherFiles)
{
    const ScratchDir folder;
    // The unnamed connection is destroyed at the end of the statement, so the database is closed
    // before its files are deleted.
    SqlConnection(RemindDBPath(folder.path()), "", SqlOpenMode::CreateIfMissing)
        .Execute("CREATE TABLE x (a)");
    std::ofstream(folder / "user.dat") << "kept";
    EXPECT_TRUE(DeleteDatabaseFiles(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(RemindDBPath(folder.path())));
    EXPECT_TRUE(std::filesystem::exists(folder / "user.dat"));
}

} // namespace
} // namespace almanest
