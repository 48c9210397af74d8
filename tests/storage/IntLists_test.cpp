// Tests of TIntList and TSortedIntList: order, search results, ignored indexes and the size limit.
#include "storage/IntLists.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace ravo {
namespace {

// Checks the two integer lists through small lists built with a start capacity and a growth step,
// comparing either the values in use or the whole slot storage. The storage can be longer than the
// value count, with zeros in the spare slots, so this helper cuts it to the first Count entries.
// Tables of cases cover index bounds, growth and searches, and a std::set serves as the model for
// the sorted list.
std::vector<int32_t> Values(const TIntList& list) {
  return std::vector<int32_t>(list.Items().begin(), list.Items().begin() + list.Count());
}

TSortedIntList SortedOf(std::initializer_list<int32_t> values) {
  TSortedIntList list(10, 10);
  for (int32_t v : values) list.Add(v);
  return list;
}

TEST(TIntList, CreateGivesZeroFilledSlotsAndNoValues) {
  TIntList list(4, 2);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(list.Delta(), 2);
  EXPECT_EQ(list.Items(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(TIntList, InsertAndDeleteMoveLaterValues) {
  TIntList list(2, 2);
  list.Add(1);
  list.Add(3);
  list.Insert(1, 2);  // middle
  list.Insert(0, 0);  // front, growing
  list.Insert(4, 4);  // at Count
  EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  // Five values outgrow 2 slots twice, in steps of 2: 2 to 4 to 6.
  EXPECT_EQ(list.Capacity(), 6);
  list.Delete(0);
  // The first deletion moved 4 down from index 4 to 3, so this removes the last value.
  list.Delete(3);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST(TIntList, IndexesOutsideTheValuesAreIgnored) {
  struct Case {
    const char* name;
    void (*change)(TIntList&);
  };
  const Case cases[] = {
      {"Insert past Count", [](TIntList& l) { l.Insert(5, 99); }},
      {"Insert just past Count", [](TIntList& l) { l.Insert(4, 99); }},
      {"Insert below 0", [](TIntList& l) { l.Insert(-1, 99); }},
      {"Delete at Count", [](TIntList& l) { l.Delete(3); }},
      {"Delete below 0", [](TIntList& l) { l.Delete(-1); }},
  };
  for (const Case& c : cases) {
    // With 10 slots and 3 values, indexes 4 and 5 lie inside the storage, so the bound under test
    // is Count, not Capacity. Insert accepts an index equal to Count, while Delete does not.
    TIntList list(10, 10);
    for (int32_t v : {7, 8, 9}) list.Add(v);
    c.change(list);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{7, 8, 9})) << c.name;
  }
}

TEST(TIntList, IndexOfGivesTheHighestIndex) {
  TIntList list(10, 10);
  for (int32_t v : {7, 1, 7}) list.Add(v);
  EXPECT_EQ(list.IndexOf(7), 2);
  EXPECT_EQ(list.IndexOf(1), 1);
  EXPECT_EQ(list.IndexOf(0), -1);  // a zero slot past Count is no value
}

TEST(TIntList, GrowthStopsAtTheByteLimit) {
  struct Case {
    int32_t capacity, delta, accepted;
  };
  // A growth step that would pass the limit is refused whole, not shortened: 10/10 stops at 16380
  // although 3 more slots would fit. Only a start capacity is cut down to 16383.
  const Case cases[] = {
      {10, 10, 16380},                                 // 16390 slots would take 65560 bytes
      {1, 1, 16383},                                   // 16383 slots take 65532 bytes
      {3, 0, 3},                                       // no growth
      {3, -5, 3},      {0, 0, 0}, {20000, 10, 16383},  // a larger start is cut to the limit
  };
  for (const Case& c : cases) {
    TIntList list(c.capacity, c.delta);
    // The five extra calls must be dropped without changing the list. Storing i + 1 makes the last
    // kept value equal the accepted count and never the zero of an unused slot.
    for (int32_t i = 0; i < c.accepted + 5; ++i) list.Add(i + 1);
    EXPECT_EQ(list.Count(), c.accepted) << c.capacity << "/" << c.delta;
    EXPECT_EQ(list.Capacity(), c.accepted) << c.capacity << "/" << c.delta;
    // With nothing accepted, the index would be -1, which becomes a huge size_t.
    if (c.accepted > 0) {
      EXPECT_EQ(list.Items()[static_cast<size_t>(c.accepted - 1)], c.accepted);
    }
  }
}

TEST(TIntList, GrowingKeepsValuesAndZeroFillsNewSlots) {
  TIntList list(2, 3);
  for (int32_t v : {5, 6, 7}) list.Add(v);
  EXPECT_EQ(list.Items(), (std::vector<int32_t>{5, 6, 7, 0, 0}));
}

TEST(TSortedIntList, AddKeepsValuesAscendingAndUnique) {
  EXPECT_EQ(Values(SortedOf({5, 3, 5, 9})), (std::vector<int32_t>{3, 5, 9}));

  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> value(-50, 50);
  TSortedIntList list(1, 1);
  std::set<int32_t> model;
  // 500 draws from 101 possible values must repeat some, so duplicates are exercised along with
  // order.
  for (int i = 0; i < 500; ++i) {
    const int32_t v = value(random);
    list.Add(v);
    model.insert(v);
  }
  // The extremes would expose an ordering based on subtraction, which can overflow.
  list.Add(INT32_MIN);
  list.Add(INT32_MAX);
  model.insert({INT32_MIN, INT32_MAX});
  EXPECT_EQ(Values(list), std::vector<int32_t>(model.begin(), model.end()));
}

TEST(TSortedIntList, FindGivesTheIndexOrTheInsertionPlace) {
  const TSortedIntList list = SortedOf({3, 5, 9});
  struct Case {
    int32_t value;
    bool found;
    int32_t index;
  };
  const Case cases[] = {{4, false, 1}, {10, false, 3}, {9, true, 2}, {3, true, 0},
                        {5, true, 1},  {2, false, 0},  {6, false, 2}};
  for (const Case& c : cases) {
    // No case expects -7, so a Find that leaves the index unset fails. A missing value gives the
    // place that keeps the order: 4 goes between 3 and 5 at 1, and 10 goes at Count, 3.
    int32_t index = -7;
    EXPECT_EQ(list.Find(c.value, index), c.found) << c.value;
    EXPECT_EQ(index, c.index) << c.value;
    EXPECT_EQ(list.IndexOf(c.value), c.found ? c.index : -1) << c.value;
  }

  int32_t index = -7;
  EXPECT_FALSE(TSortedIntList(0, 10).Find(1, index));
  EXPECT_EQ(index, 0);
}

TEST(TSortedIntList, CallsThroughTheBaseClassKeepTheOrder) {
  TSortedIntList sorted(10, 10);
  // Calls through the base reference must still reach the sorted Add; a plain append would give 4,
  // 2, 4, 1.
  TIntList& list = sorted;
  for (int32_t v : {4, 2, 4, 1}) list.Add(v);
  EXPECT_EQ(Values(sorted), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(list.IndexOf(4), 2);
  EXPECT_EQ(list.IndexOf(3), -1);
}

}  // namespace
}  // namespace ravo
