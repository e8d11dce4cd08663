/*
 * Checks that a table's look-ups by name keep agreeing with its ordered iteration through
 * insertion, replacement, erasure, copying, moving and clearing. One table is carried through a
 * list of steps, and after each step the helper walks it, notes what it met in a plain std::map
 * and holds the look-ups against that. The steps build on each other, so their order is part of
 * the test. A separate test checks that a copy and its original change independently.
 */
#include "logic/objects_data/pooled_name_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic::pooled_name_table {
namespace {

using Name = BasicStrDup<char>;
using Table = PooledNameTable<int>;

Name name(const char* text) { return Name(std::string(text)); }
std::shared_ptr<int> value(int v) { return std::make_shared<int>(v); }

// Every look-up answers what a walk over the table in order finds, for names held and not.
void expect_look_ups_follow_the_walk(const Table& table)
{
    std::map<std::string, const int*> walked;
    // Starts empty, so the strict comparison below rejects an empty key as well as a duplicate or
    // an unsorted one.
    std::string previous;
    for (const auto& [key, record] : table) {
        EXPECT_LT(previous, key.str()) << "walked out of alphabetical order";
        previous = key.str();
        // Raw record pointers are kept, so the checks below compare identity: a stale record
        // holding an equal number would still fail.
        walked[key.str()] = record.get();
    }
    // These are the five names the steps insert. After the first step just pine is held, so the
    // other four exercise the negative answers.
    for (const char* text : {"birch", "oak", "pine", "willow", "yew"}) {
        SCOPED_TRACE(text);
        const auto found = walked.find(text);
        const bool held = found != walked.end();
        EXPECT_EQ(table.contains(name(text)), held);
        EXPECT_EQ(table.count(name(text)), held ? 1u : 0u);
        EXPECT_EQ(table.record(name(text)), held ? found->second : nullptr);
        const auto at = table.find(name(text));
        // Fatal on a mismatch, because the dereference below must not be reached with the end
        // iterator.
        ASSERT_EQ(at != table.end(), held);
        if (held)
            EXPECT_EQ(at->second.get(), found->second);
    }
    EXPECT_EQ(table.size(), walked.size());
}

TEST(PooledNameTable, LookUpsFollowEveryChange)
{
    Table table;
    // Each step relies on the contents left by those before it. For example, erasing oak at its
    // iterator leaves birch alone, and the next step makes the walk birch, pine, yew.
    const struct {
        const char* what;
        std::function<void(Table&)> change;
    } steps[] = {
        {"added by operator[]", [](Table& t) { t[name("pine")] = value(1); }},
        {"added empty, then filled", [](Table& t) {
             // The reference is held across a look-up and assigned afterwards. Until then the name
             // is in the table with a null record, and record() must pick up the pointer stored
             // later.
             auto& entry = t[name("oak")];
             EXPECT_EQ(t.record(name("oak")), nullptr);
             entry = value(2);
         }},
        {"emplaced", [](Table& t) { EXPECT_TRUE(t.emplace(name("birch"), value(3)).second); }},
        {"emplaced again keeps the first", [](Table& t) { EXPECT_FALSE(t.emplace(name("birch"), value(4)).second); }},
        {"replaced through operator[]", [](Table& t) { t[name("pine")] = value(5); }},
        {"replaced through an iterator", [](Table& t) { t.find(name("oak"))->second = value(6); }},
        {"replaced by insert_or_assign", [](Table& t) { t.insert_or_assign(name("birch"), value(7)); }},
        {"erased by name", [](Table& t) { EXPECT_EQ(t.erase(name("pine")), 1u); }},
        {"erased again", [](Table& t) { EXPECT_EQ(t.erase(name("pine")), 0u); }},
        {"erased at an iterator", [](Table& t) { t.erase(t.find(name("oak"))); }},
        {"added after erasing", [](Table& t) {
             t.insert({name("yew"), value(8)});
             t[name("pine")] = value(9);
         }},
        {"copied", [](Table& t) {
             const Table copy = t;
             t = copy;
         }},
        {"moved", [](Table& t) {
             Table moved = std::move(t);
             t = std::move(moved);
         }},
        {"cleared", [](Table& t) { t.clear(); }},
        {"added after clearing", [](Table& t) { t[name("willow")] = value(10); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(table);
        expect_look_ups_follow_the_walk(table);
    }
}

TEST(PooledNameTable, ACopyLooksUpItsOwnRecords)
{
    Table original;
    original[name("oak")] = value(1);
    Table copy = original;
    // Puts a new pointer in the copy's entry instead of writing through the shared int. Erasing
    // oak from the original must then leave the copy answering 2.
    copy[name("oak")] = value(2);
    original.erase(name("oak"));
    ASSERT_NE(copy.record(name("oak")), nullptr);
    EXPECT_EQ(*copy.record(name("oak")), 2);
    EXPECT_EQ(original.record(name("oak")), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic::pooled_name_table
