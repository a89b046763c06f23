// The call protocol: opening geometry and clamping, the action codes, the
// key string on return, and the fields the engine reports.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace ks::test {
namespace {

using ProtocolTest = EngineTest;

TEST_F(ProtocolTest, OpeningFramedAtRow2Col1On25Rows) {
  Load({"hello"});
  rec.Rows = 100;
  rec.Cols = 100;
  Open(2, 1);
  EXPECT_EQ(rec.Top, 3);
  EXPECT_EQ(rec.Left, 2);
  EXPECT_EQ(rec.Rows, 22);
  EXPECT_EQ(rec.Cols, 78);
  EXPECT_EQ(action, 3);
  EXPECT_EQ(key, "");
  EXPECT_EQ(rec.LastLine, 1);
  EXPECT_EQ(vc.text(3, 2, 5), "hello");
}

}  // namespace
}  // namespace ks::test
