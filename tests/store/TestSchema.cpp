// The table definitions the store's tests create databases from, as the schema file holds them.
#include "TestSchema.h"

#include <string>
#include <vector>

namespace almanest::test {
namespace {

void AddTable(FakeIni& ini, const std::string& table, const std::vector<std::string>& fields,
              const std::vector<std::string>& indexes)
{
    const std::string section = "Tbl_" + table;
    ini.WriteInteger(section, "FieldCount", static_cast<int>(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ini.WriteString(section, "Field" + std::to_string(i), fields[i]);
    }
    ini.WriteString(section, "PRIMARYKEY", "ID");
    ini.WriteInteger(section, "IndexCount", static_cast<int>(indexes.size()));
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        ini.WriteString(section, "Index" + std::to_string(i), indexes[i]);
    }
}

} // namespace

void AddReminderSchema(FakeIni& ini)
{
    AddTable(ini, "rmdTree",
             {"ID;群组编号;autoinc;0", "Caption;群组名称;string;100", "Parent;上级群组;int;0;0",
              "Level;层次;int;0;0", "ImageIndex;图标;int;0;0", "Password;密码;string;50",
              "SortID;排序;int;0;0"},
             {"Level,SortID;idxLevel"});
    AddTable(ini, "rmdDat",
             {"ID;提醒编号;autoinc;0",
              "Caption;标题;string;255",
              "Descript;说明;memo;0",
              "DescriptRich;格式说明;memo;0",
              "Parent;群组;int;0;0",
              "StartTime;开始时间;datetime;0;0",
              "EndTime;结束时间;datetime;0;0",
              "EndKind;结束方式;int;0;0",
              "EndCount;结束次数;int;0;0",
              "TriggerCount;已提醒次数;int;0;0",
              "LastTriggeredBase;上次提醒基准;datetime;0;0",
              "LastTriggered;上次提醒;datetime;0;0",
              "NextTrigger;下次提醒;datetime;0;0",
              "NextAdvanceTrigger;下次提前提醒;datetime;0;0",
              "isOverdueRemind;过期提醒;boolean;0;0",
              "isUseTime;使用时间;boolean;0;0",
              "isLunar;农历;boolean;0;0",
              "ShowInCalendar;显示在日历;boolean;0;1",
              "Finished;完成;int;0;0",
              "isAdvance;提前;boolean;0;0",
              "AdvanceKind;提前单位;int;0;0",
              "AdvanceCount;提前数量;int;0;0",
              "DurationKind;持续单位;int;0;0",
              "DurationCount;持续数量;int;0;0",
              "Actions;动作;memo;0",
              "isSecurity;加密;boolean;0;0",
              "Password;密码;string;50",
              "Enabled;启用;boolean;0;1",
              "RecurringKind;重复方式;int;0;0",
              "RecurringCount;重复间隔;int;0;1",
              "RecurringItemKind;重复项目;int;0;0",
              "RecurringConfig;重复设置;string;50"},
             {"Parent;idxParent", "NextAdvanceTrigger;idxNextAdvanceTrigger"});
}

SchemaLoader CountingSchemaLoader(int* loads)
{
    return [loads]() -> std::unique_ptr<IIniReader> {
        if (loads != nullptr) {
            ++*loads;
        }
        auto ini = std::make_unique<FakeIni>();
        AddReminderSchema(*ini);
        return ini;
    };
}

} // namespace almanest::test
