// Tests of the SQL built from the schema file's table definitions.
#include "store/reminders/TableSchema.h"

#include "store/reminders/RemindDBError.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Builds one-table schema sections in an IniFile, passes them to BuildTableSql and compares the
// returned SQL, or the text of the raised error, with fixed strings. The tests fill section
// "Tbl_t" and ask for table "t", so the section name is the table name behind the prefix "Tbl_".
// Two parameterized suites cover single columns and rejected definitions, and a separate test
// covers keys and indexes. The SQL is compared as text and is not executed here.
struct ColumnCase {
    const char* field;
    const char* sql;
};

class ColumnSqlTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnSqlTest, FieldLineBecomesSqliteColumn)
{
    IniFile ini;
    ini.WriteInteger("Tbl_t", "FieldCount", 1);
    ini.WriteString("Tbl_t", "Field0", GetParam().field);
    EXPECT_EQ(BuildTableSql(ini, "t").Create, std::string("CREATE TABLE t (") + GetParam().sql + ")");
}

// A field line is name, caption, type, size and an optional default, split at semicolons. The
// caption leaves no trace in the SQL, blanks around a part are dropped and the type ignores case,
// so "  Count ; a count ; INT ; 0 " gives "Count INTEGER". The float cases show that a size of 8
// changes nothing there. A default is copied as written, so a text default brings its own quotes.
INSTANTIATE_TEST_SUITE_P(
    Types, ColumnSqlTest,
    ::testing::Values(ColumnCase{"Caption;标题;string;100", "Caption VARCHAR(100)"},
                      ColumnCase{"  Count ; a count ; INT ; 0 ", "Count INTEGER"},
                      ColumnCase{"ID;number;autoinc;0", "ID INTEGER PRIMARY KEY AUTOINCREMENT"},
                      ColumnCase{"On;switch;Boolean;0;1", "On INTEGER DEFAULT 1"},
                      ColumnCase{"At;moment;datetime;0", "At REAL"}, ColumnCase{"F;float;float;0", "F REAL"},
                      ColumnCase{"F;float;float;8", "F REAL"},
                      ColumnCase{"N;numeric;numeric;10,2", "N NUMERIC(10,2)"},
                      ColumnCase{"M;money;currency;0", "M REAL"}, ColumnCase{"Note;memo;memo;0", "Note TEXT"},
                      ColumnCase{"Pic;picture;graphic;0", "Pic BLOB"}, ColumnCase{"B;bytes;blob;0", "B BLOB"},
                      ColumnCase{"S;text;string;20;'x'", "S VARCHAR(20) DEFAULT 'x'"}));

TEST(TableSchemaTest, KeysAndIndexesFollowTheColumns)
{
    IniFile ini;
    ini.WriteInteger("Tbl_t", "FieldCount", 2);
    ini.WriteString("Tbl_t", "Field0", "A;a;int;0");
    ini.WriteString("Tbl_t", "Field1", "B;b;int;0");
    ini.WriteString("Tbl_t", "PRIMARYKEY", "A,B");
    // The count covers Index0 to Index2. Index2 has no entry and yields no statement, while Index3
    // lies beyond the count, so two statements remain.
    ini.WriteInteger("Tbl_t", "IndexCount", 3);
    ini.WriteString("Tbl_t", "Index0", "B,A;idxBA");
    ini.WriteString("Tbl_t", "Index1", "B;idxB;UNIQUE;WHERE B > 0");
    ini.WriteString("Tbl_t", "Index3", "A;never");
    const TableSql sql = BuildTableSql(ini, "t");
    EXPECT_EQ(sql.Create, "CREATE TABLE t (A INTEGER, B INTEGER, PRIMARY KEY (A,B))");
    EXPECT_EQ(sql.Indexes, (std::vector<std::string>{"CREATE INDEX idxBA ON t (B,A)",
                                                     "CREATE UNIQUE INDEX idxB ON t (B) WHERE B > 0"}));
}

struct BadDefinition {
    const char* name;
    int fieldCount;
    const char* field;
    const char* primaryKey;
    const char* message;
};

class BadDefinitionTest : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(BadDefinitionTest, RaisesWithTheFixedText)
{
    IniFile ini;
    ini.WriteInteger("Tbl_t", "FieldCount", GetParam().fieldCount);
    ini.WriteString("Tbl_t", "Field0", GetParam().field);
    ini.WriteString("Tbl_t", "PRIMARYKEY", GetParam().primaryKey);
    try {
        BuildTableSql(ini, "t");
        // Without this line a definition that is accepted would pass the test, because the checks
        // sit in the catch block.
        FAIL() << "no error";
    } catch (const ERemindDBError& error) {
        // Searching backwards from position 0 can match just at the start, so the message may go
        // on with details after the fixed text.
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().message, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDefinitionTest,
                         ::testing::Values(BadDefinition{"NoFields", 0, "A;a;int;0", "", "Field count is 0!"},
                                           BadDefinition{"BlankField", 1, "   ", "",
                                                         "Invalid field ini:Field value is null!"},
                                           BadDefinition{"UnknownType", 1, "A;a;picture;0", "",
                                                         "Invalid field ini:unknown field type"},
                                           BadDefinition{"SecondKeyBesideAutoInc", 1, "A;a;autoinc;0", "A,B",
                                                         "Invalid field ini:the primary key"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace almanest
