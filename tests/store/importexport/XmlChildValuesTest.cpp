// Tests of the XML child readers: values, missing children, an empty element and text that is no number.
#include "store/importexport/XmlChildValues.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

class XmlChildReaderTest : public testing::Test {
protected:
    // The parse is checked here and not in a constructor because a fatal GoogleTest assertion
    // returns from its function, which works only where that function returns void.
    void SetUp() override
    {
        ASSERT_TRUE(document_.load_string("<r><s>文字</s><i>42</i><neg>-7</neg><x>x</x><f>45422.375</f>"
                                          "<one>1</one><two>2</two><blank/></r>"));
    }
    // The returned node is a light handle into document_ and is valid only as long as the fixture
    // holds the document.
    pugi::xml_node Record() const { return document_.child("r"); }

private:
    pugi::xml_document document_;
};

// An element that exists but is empty gives an empty string. The default is for a missing child or
// a null parent node.
TEST_F(XmlChildReaderTest, Strings)
{
    EXPECT_EQ(GetXmlChildStr(Record(), "s", "d"), "文字");
    EXPECT_EQ(GetXmlChildStr(Record(), "blank", "d"), "");
    EXPECT_EQ(GetXmlChildStr(Record(), "missing", "d"), "d");
    EXPECT_EQ(GetXmlChildStr(pugi::xml_node(), "s", "d"), "d");
}

// One child name with the result expected from each of the three readers.
struct TNumberCase {
    const char* child;
    int32_t integer;
    double number;
    bool boolean;
};

// Text that is present but unreadable doesn't give the default: the integer reader returns -1,
// also for 45422.375, the float reader 0 and the Boolean reader false. Among these texts just "1"
// reads as true; "2" and "42" don't.
TEST_F(XmlChildReaderTest, NumbersAndBooleans)
{
    // Defaults: integer 99, float 9.5, Boolean true; a missing child gives them back.
    const TNumberCase cases[] = {
        {"i", 42, 42, false}, {"neg", -7, -7, false}, {"x", -1, 0, false},     {"f", -1, 45422.375, false},
        {"one", 1, 1, true},  {"two", 2, 2, false},   {"blank", -1, 0, false}, {"missing", 99, 9.5, true},
    };
    for (const TNumberCase& c : cases) {
        EXPECT_EQ(GetXmlChildInt(Record(), c.child, 99), c.integer) << c.child;
        // Exact comparison works because 45422.375 and 9.5 are sums of powers of two and have
        // exact binary values.
        EXPECT_EQ(GetXmlChildFloat(Record(), c.child, 9.5), c.number) << c.child;
        EXPECT_EQ(GetXmlChildBool(Record(), c.child, true), c.boolean) << c.child;
    }
    EXPECT_EQ(GetXmlChildInt(pugi::xml_node(), "i", 99), 99);
    EXPECT_EQ(GetXmlChildFloat(pugi::xml_node(), "f", 9.5), 9.5);
    EXPECT_TRUE(GetXmlChildBool(pugi::xml_node(), "one", true));
}

} // namespace
} // namespace almanest
