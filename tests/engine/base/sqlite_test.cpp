// Tests for the SQLite wrapper: what a transaction keeps however it ends, statements that run
// again after a failure, and a file that cannot be opened.
#include "engine/base/sqlite.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace engine::sqlite {
namespace {

using namespace std::string_literals;

// A database in memory with a parent table and a child table whose reference is checked only
// at commit, so that a commit can fail
class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    db_ = Database::Open(":memory:", error);
    ASSERT_TRUE(db_) << error;
    ASSERT_TRUE(db_.Exec(
        "PRAGMA foreign_keys=ON; CREATE TABLE parent(id INTEGER PRIMARY KEY, name TEXT); "
        "CREATE TABLE child(parent INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"))
        << db_.ErrorMessage();
  }

  // Returns -1 when the query cannot be prepared or gives no row, so a failure cannot pass for an
  // empty table. The table name is joined into the text because SQL parameters can stand for
  // values but not for names.
  int64_t Rows(const char* table) {
    Statement count(db_, ("SELECT COUNT(*) FROM "s + table).c_str());
    return count && count.Step() == SQLITE_ROW ? count.Int64(0) : -1;
  }

  Database db_;
};

// One way for a transaction to end, with the row counts expected in both tables afterwards.
struct TransactionCase {
  const char* how;
  // Writes in the open transaction; ends it as the case says
  std::function<void(Database&, Transaction&)> write;
  int64_t parents;
  int64_t children;
};

TEST_F(SqliteTest, ATransactionKeepsItsRowsOnlyWhenCommitted) {
  const TransactionCase cases[] = {
      {"committed",
       [](Database& db, Transaction& transaction) {
         ASSERT_TRUE(db.Exec("INSERT INTO parent(id) VALUES(1)"));
         ASSERT_TRUE(transaction.Commit());
       },
       1, 0},
      {"left without a commit",
       [](Database& db, Transaction&) { ASSERT_TRUE(db.Exec("INSERT INTO parent(id) VALUES(1)")); },
       0, 0},
      {"a later step failed",
       [](Database& db, Transaction&) {
         ASSERT_TRUE(db.Exec("INSERT INTO parent(id) VALUES(1)"));
         // The repeated id makes only this statement fail. The first row is still pending in the
         // open transaction, and the rollback is what removes it.
         ASSERT_FALSE(db.Exec("INSERT INTO parent(id) VALUES(1)"));
       },
       0, 0},
      {"an exception went through it",
       [](Database& db, Transaction&) {
         ASSERT_TRUE(db.Exec("INSERT INTO parent(id) VALUES(1)"));
         throw std::runtime_error("thrown while writing");
       },
       0, 0},
      // SQLite leaves the transaction open after this failure: only the rollback ends it
      {"its commit failed",
       [](Database& db, Transaction& transaction) {
         ASSERT_TRUE(db.Exec("INSERT INTO parent(id) VALUES(1)"));
         // No parent has id 2, but the reference is deferred, so the insert succeeds and the
         // commit is what fails.
         ASSERT_TRUE(db.Exec("INSERT INTO child(parent) VALUES(2)"));
         ASSERT_FALSE(transaction.Commit());
       },
       0, 0},
  };
  for (const TransactionCase& c : cases) {
    SCOPED_TRACE(c.how);
    // The cases share one database, so rows committed by an earlier case must go before the next
    // one is counted.
    ASSERT_TRUE(db_.Exec("DELETE FROM child; DELETE FROM parent"));
    try {
      // The transaction lives inside the try block, so its destructor has run before the checks
      // below, whether the block ended normally or by the exception.
      Transaction transaction(db_);
      ASSERT_TRUE(transaction) << db_.ErrorMessage();
      c.write(db_, transaction);
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db_.InTransaction());
    EXPECT_EQ(Rows("parent"), c.parents);
    EXPECT_EQ(Rows("child"), c.children);
  }
}

TEST_F(SqliteTest, ATransactionThatCannotBeginLeavesTheOpenOneAlone) {
  ASSERT_TRUE(db_.Exec("BEGIN; INSERT INTO parent(id) VALUES(1)"));
  {
    // SQLite does not nest BEGIN, so this object never owns a transaction. Its Commit must fail
    // and its destructor must not roll back the outer one, whose row is still there to be
    // committed below.
    Transaction nested(db_);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(nested.Commit());
  }
  EXPECT_TRUE(db_.InTransaction());
  ASSERT_TRUE(db_.Exec("COMMIT"));
  EXPECT_EQ(Rows("parent"), 1);
}

TEST_F(SqliteTest, AStatementRunsAgainWithNewValuesAfterAFailedRunThatKeptTheReason) {
  Statement insert(db_, "INSERT INTO parent(id, name) VALUES(?1, ?2)");
  ASSERT_TRUE(insert) << db_.ErrorMessage();
  insert.Bind(1, int64_t{1});
  // The s suffix makes a string of 3 bytes with a zero in the middle; a binding that stopped at
  // the zero would store only "a".
  insert.Bind(2, "a\0b"s);
  ASSERT_TRUE(insert.Run()) << db_.ErrorMessage();
  // Nothing is bound again, so the statement repeats with id 1 and breaks the primary key. The
  // error code and message must still be readable after the failed Run.
  EXPECT_FALSE(insert.Run());
  EXPECT_EQ(db_.ErrorCode(), SQLITE_CONSTRAINT);
  EXPECT_EQ(std::string(db_.ErrorMessage()), "UNIQUE constraint failed: parent.id");
  // Binding and running again works without preparing a new statement, so the failed run must have
  // left it ready for reuse.
  insert.Bind(1, int64_t{2});
  insert.BindNull(2);
  ASSERT_TRUE(insert.Run()) << db_.ErrorMessage();

  Statement select(db_, "SELECT name FROM parent ORDER BY id");
  ASSERT_EQ(select.Step(), SQLITE_ROW);
  EXPECT_EQ(select.Text(0), "a\0b"s);
  ASSERT_EQ(select.Step(), SQLITE_ROW);
  EXPECT_EQ(select.Type(0), SQLITE_NULL);
  EXPECT_EQ(select.Step(), SQLITE_DONE);
}

TEST(SqliteOpenTest, AFileThatCannotBeOpenedGivesAClosedDatabaseAndWhy) {
  std::string error;
  // SQLite can create a missing file but not a missing folder, so this open fails, and the reason
  // comes back through error because there is no open database to ask.
  Database db = Database::Open("/nonexistent-folder/of-crew-escape/file.db", error);
  EXPECT_FALSE(db);
  EXPECT_EQ(error, "unable to open database file");
}

}  // namespace
}  // namespace engine::sqlite
