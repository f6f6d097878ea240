// Makes the engine refuse every change of one reminder row from now on, as a full disk or a damaged file
// refuses a write, so that a batch fails after the rows before it were changed in the same transaction.
#pragma once

#include "store/database/SqlConnection.h"

#include <cstdint>
#include <string>

namespace almanest::test {

inline constexpr char kRefusedChangeMessage[] = "disk I/O error";

inline void RefuseChangesOfRow(SqlConnection& db, int32_t id)
{
    const std::string refused = " ON rmdDat WHEN OLD.ID = " + std::to_string(id) +
                                " BEGIN SELECT RAISE(ABORT, '" + kRefusedChangeMessage + "'); END;";
    db.Execute("CREATE TEMP TRIGGER refuseDelete BEFORE DELETE" + refused +
               "CREATE TEMP TRIGGER refuseUpdate BEFORE UPDATE" + refused);
}

} // namespace almanest::test
