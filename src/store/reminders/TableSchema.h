// Builds the SQL that creates one table from its definition in the schema file (db.dat): a section
// "Tbl_" + table name with FieldCount, Field0.., PRIMARYKEY, IndexCount and Index0...
#pragma once

#include "foundation/settings/IniFile.h"

#include <string>
#include <vector>

namespace almanest {

struct TableSql {
    std::string Create;
    std::vector<std::string> Indexes;
};

// A field line is "name;description;type;size[;default]", an index line "fields;name[;kind[;suffix]]".
// The columns come out in SQLite's dialect: an auto-increment column is the INTEGER PRIMARY KEY
// AUTOINCREMENT, date-times and floats are REAL, Booleans INTEGER; descriptions are dropped.
// Raises ERemindDBError: "Field count is 0!", or "Invalid field ini:" followed by what is wrong.
TableSql BuildTableSql(const IniFile& schema, const std::string& tableName);

} // namespace almanest
