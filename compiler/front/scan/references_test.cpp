#include "front/scan/references.h"

#include <gtest/gtest.h>

namespace rzq::scan {
namespace {

int count(const CrossReference* r) {
    int n = 0;
    for (; r; r = r->next) ++n;
    return n;
}

class NoteReferenceTest : public ::testing::Test {
protected:
    RecordArena area;
    ReferenceContext c;
    int a = 0, b = 0, stmt1 = 0, stmt2 = 0;
    void SetUp() override {
        c.area = &area;
        c.cross_reference = true;
        c.statement = &stmt1;
    }
};

TEST_F(NoteReferenceTest, SameUseIsRecordedOnce) {
    note_reference_once(c, &a, 5);
    note_reference_once(c, &a, 5);
    ASSERT_EQ(count(c.unit_references), 1);
    EXPECT_EQ(c.unit_references->kind, kCrossReferenceKind);
    EXPECT_EQ(c.unit_references->object, &a);
    EXPECT_EQ(c.unit_references->statement, &stmt1);
    EXPECT_EQ(c.unit_references->occurrence, kOccurrenceUse);
    EXPECT_EQ(c.unit_references->usage, kUsageReference);
}

TEST_F(NoteReferenceTest, EachDifferenceMakesANewRecord) {
    note_reference_once(c, &a, 5);
    note_reference_once(c, &b, 5);   // other entity
    note_reference_once(c, &a, 9);   // other position
    c.segment_start = 40;
    note_reference_once(c, &a, 5);   // other segment
    c.statement = &stmt2;
    note_reference_once(c, &a, 5);   // other statement
    EXPECT_EQ(count(c.unit_references), 5);
    note_reference_once(c, &a, 5);
    EXPECT_EQ(count(c.unit_references), 5);
}

TEST_F(NoteReferenceTest, NothingWithoutTheOption) {
    c.cross_reference = false;
    note_reference_once(c, &a, 5);
    EXPECT_EQ(c.unit_references, nullptr);
    EXPECT_EQ(c.memos, nullptr);
}

TEST_F(NoteReferenceTest, AddReferenceWithOwnerUsesItsList) {
    CrossReference* owner = nullptr;
    CrossReference* r = add_reference(c, &stmt1, &a, kOccurrenceDefinition, 1, &owner);
    EXPECT_EQ(owner, r);
    EXPECT_EQ(c.unit_references, nullptr);
    EXPECT_EQ(r->occurrence, kOccurrenceDefinition);
}

}  // namespace
}  // namespace rzq::scan
